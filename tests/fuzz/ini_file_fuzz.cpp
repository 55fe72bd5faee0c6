// The settings file with any bytes in it, and a key written with any
// section, key and value. Properties: a value read is valid UTF-8 of at
// most 127 GBK bytes; a refused name leaves the file byte for byte; a
// written plain value reads back as itself; no temporary file stays.
#include <dirent.h>
#include <fuzzer/FuzzedDataProvider.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "core/gbk.h"
#include "core/ini_file.h"
#include "tests/fuzz/fuzz_support.h"

using nq::fuzz::Require;

namespace {

// A folder of this process for the file; in memory where there is one.
const std::string& Folder() {
  static const std::string folder = [] {
    std::string pattern =
        std::string(access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp") + "/nq-ini-fuzz-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) std::abort();
    return pattern;
  }();
  static const bool removedAtExit = [] {
    std::atexit([] {
      unlink((Folder() + "/text.ini").c_str());
      rmdir(Folder().c_str());
    });
    return true;
  }();
  (void)removedAtExit;
  return folder;
}

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

int EntryCount(const std::string& folder) {
  int n = 0;
  DIR* dir = opendir(folder.c_str());
  while (const dirent* e = readdir(dir)) n += e->d_name[0] != '.';
  closedir(dir);
  return n;
}

// A value that the file keeps exactly: one line, no blank or quote at its
// ends, every character in GBK, short enough for the 127-byte read.
bool IsPlainValue(const std::string& value) {
  if (value.empty()) return true;
  if (value.find_first_of(std::string("\r\n\0", 3)) != std::string::npos) return false;
  if (value.front() == ' ' || value.front() == '\t' || value.back() == ' ' || value.back() == '\t') {
    return false;
  }
  if (value.front() == '"' || value.front() == '\'') return false;
  const std::string gbk = nq::Utf8ToGbk(value);
  return gbk.size() <= 127 && nq::GbkToUtf8(gbk) == value;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider in(data, size);
  const std::string section = in.ConsumeRandomLengthString(16);
  const std::string key = in.ConsumeRandomLengthString(16);
  const std::string value = in.ConsumeRandomLengthString(160);
  const std::string file = in.ConsumeRemainingBytesAsString();
  const std::string path = Folder() + "/text.ini";
  {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(file.data(), static_cast<std::streamsize>(file.size()));
  }

  for (const std::string& s : {section, std::string("wind")}) {
    const std::string read = nq::ReadIniValue(path, s, key);
    Require(nq::fuzz::IsUtf8(read), "a value reads as valid UTF-8", read);
    Require(nq::Utf8ToGbk(read).size() <= 127, "a value reads as at most 127 bytes", read);
  }

  const bool written = nq::WriteIniValue(path, section, key, value);
  if (!written) {
    Require(ReadAll(path) == file, "a refused write leaves the file byte for byte");
  } else if (IsPlainValue(value)) {
    Require(nq::ReadIniValue(path, section, key) == value, "a written value reads back", value);
  }
  Require(EntryCount(Folder()) == 1, "no temporary file stays beside the file");
  return 0;
}
