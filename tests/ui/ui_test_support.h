// Helpers of the window tests: a fresh data folder, captured message boxes,
// whole-file reads.
#pragma once

#include <QString>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "ui/window_services.h"

namespace nq::ui::test {

// A new empty directory under /tmp.
inline std::string MakeTempDir(const char* tag) {
  std::string pattern = std::string("/tmp/norquill-") + tag + "-XXXXXX";
  std::vector<char> buffer(pattern.begin(), pattern.end());
  buffer.push_back('\0');
  const char* dir = ::mkdtemp(buffer.data());
  return dir ? std::string(dir) : std::string();
}

// Points XDG_DATA_HOME at a fresh temporary directory; call before anything
// asks for the application directory. Returns that directory.
inline std::string UseFreshDataHome() {
  const std::string dir = MakeTempDir("ui-data");
  ::setenv("XDG_DATA_HOME", dir.c_str(), 1);
  return dir;
}

// Captures every message box instead of showing it, for its lifetime.
class MessageCapture {
 public:
  MessageCapture() {
    previous_ = SetMessageHook([this](const MessageRequest& m) { messages.push_back(m); });
  }
  ~MessageCapture() { SetMessageHook(previous_); }
  MessageCapture(const MessageCapture&) = delete;
  MessageCapture& operator=(const MessageCapture&) = delete;

  std::vector<MessageRequest> messages;

 private:
  MessageHook previous_;
};

// The whole file as bytes; nullopt when it cannot be read.
inline std::optional<std::string> ReadFileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

}  // namespace nq::ui::test
