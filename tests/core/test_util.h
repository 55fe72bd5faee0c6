// Helpers shared by the core tests: a fresh temporary folder per test and
// whole-file reads and writes.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/support/files.h"

namespace nq::test {

class TempDirTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = MakeTempDir("core");
    ASSERT_FALSE(dir_.empty());
  }
  void TearDown() override { RemoveTree(dir_); }
  std::string Path(const std::string& name) const { return dir_ + "/" + name; }

  std::string dir_;
};

inline bool Exists(const std::string& path) {
  struct stat st;
  return ::lstat(path.c_str(), &st) == 0;
}

// Whether a folder made read-only really refuses new files here (it does
// not for a privileged user).
inline bool ReadOnlyFolderRefuses(const std::string& folder) {
  const std::string probe = folder + "/probe";
  std::FILE* fp = std::fopen(probe.c_str(), "wb");
  if (fp == nullptr) return true;
  std::fclose(fp);
  ::unlink(probe.c_str());
  return false;
}

}  // namespace nq::test
