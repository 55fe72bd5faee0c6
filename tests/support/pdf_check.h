// Reading a PDF file back with poppler's pdftotext and pdffonts: its text
// and whether a Chinese font is embedded. Without the tools the helpers
// say so (PdfToolsInstalled), and the tests skip.
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern char** environ;

namespace nq::test {

// The standard output of a program started with an argument vector (no
// shell); "" when it cannot be started or fails.
inline std::string ProgramOutput(const std::vector<std::string>& argv) {
  char path[] = "/tmp/norquill-output-XXXXXX";
  const int fd = ::mkstemp(path);
  if (fd < 0) return "";
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fd, STDOUT_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  pid_t pid = 0;
  int status = -1;
  if (posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ) == 0) {
    ::waitpid(pid, &status, 0);
  }
  posix_spawn_file_actions_destroy(&actions);
  ::close(fd);
  std::ifstream in(path, std::ios::binary);
  std::string out((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ::unlink(path);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? out : std::string();
}

inline bool PdfToolsInstalled() {
  for (const char* tool : {"pdftotext", "pdffonts"}) {
    bool found = false;
    const char* env = ::getenv("PATH");
    std::string dirs = env ? env : "";
    size_t start = 0;
    while (!found && start <= dirs.size()) {
      const size_t end = std::min(dirs.find(':', start), dirs.size());
      found = ::access((dirs.substr(start, end - start) + "/" + tool).c_str(), X_OK) == 0;
      start = end + 1;
    }
    if (!found) return false;
  }
  return true;
}

// The text of every page, in reading order, UTF-8.
inline std::string PdfText(const std::string& pdf) {
  return ProgramOutput({"pdftotext", "-enc", "UTF-8", pdf, "-"});
}

// The fonts of a PDF that are embedded, by name (a subset's prefix
// "ABCDEF+" kept).
inline std::vector<std::string> EmbeddedFonts(const std::string& pdf) {
  std::vector<std::string> out;
  const std::string listing = ProgramOutput({"pdffonts", pdf});
  size_t start = 0;
  int line_no = 0;
  while (start < listing.size()) {
    size_t end = listing.find('\n', start);
    if (end == std::string::npos) end = listing.size();
    const std::string line = listing.substr(start, end - start);
    start = end + 1;
    if (line_no++ < 2 || line.empty()) continue;  // the heading and its rule
    // Columns: name, type (may hold blanks), encoding, emb, sub, uni, object ID.
    std::vector<std::string> words;
    size_t i = 0;
    while (i < line.size()) {
      while (i < line.size() && line[i] == ' ') ++i;
      size_t j = i;
      while (j < line.size() && line[j] != ' ') ++j;
      if (j > i) words.push_back(line.substr(i, j - i));
      i = j;
    }
    if (words.size() >= 7 && words[words.size() - 5] == "yes") out.push_back(words[0]);
  }
  return out;
}

// Whether one of the embedded fonts is a Chinese face of the documents'
// lists.
inline bool EmbedsCjkFont(const std::string& pdf) {
  for (const std::string& name : EmbeddedFonts(pdf)) {
    for (const char* cjk : {"WenQuanYi", "Noto", "SimSun", "NSimSun", "SimHei"}) {
      if (name.find(cjk) != std::string::npos) return true;
    }
  }
  return false;
}

// The text without blanks, tabs and line ends: pdftotext sets the lines
// of a page apart, wraps long ones and spaces words at its own judgement.
inline std::string WithoutBlanks(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    if (c != ' ' && c != '\t' && c != '\n' && c != '\r' && c != '\f') out += c;
  }
  return out;
}

// The first of the pieces that the text does not hold after the ones
// before it (blanks not counting), or "" when it holds them all in order.
inline std::string FirstMissingInOrder(const std::string& text,
                                       const std::vector<std::string>& pieces) {
  const std::string flat = WithoutBlanks(text);
  size_t at = 0;
  for (const std::string& piece : pieces) {
    const std::string p = WithoutBlanks(piece);
    if (p.empty()) continue;
    const size_t found = flat.find(p, at);
    if (found == std::string::npos) return piece;
    at = found + p.size();
  }
  return "";
}

}  // namespace nq::test
