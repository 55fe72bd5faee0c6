// A small disk for the tests of what a full disk leaves behind: a tmpfs of
// a given size, mounted in a private mount namespace of a child process, so
// that it is gone with the child and no other process sees it.
#pragma once

#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

namespace nq::test {

// Runs checks in a child process with a tmpfs of `size` (e.g. "64k") on the
// existing empty folder mountPoint, and gives the child's exit status, which
// is checks' return value (0 for all well); nothing where no tmpfs can be
// mounted here (no mount namespace, or no right to mount).
template <class Checks>
std::optional<int> RunOnSmallDisk(const std::string& mountPoint, const char* size, Checks checks) {
  constexpr int kCannotMount = 77;
  const pid_t child = ::fork();
  if (child < 0) return -1;
  if (child == 0) {
    if (::unshare(CLONE_NEWNS) != 0 ||
        ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        ::mount("tmpfs", mountPoint.c_str(), "tmpfs", 0, (std::string("size=") + size).c_str()) != 0) {
      std::fprintf(stderr, "small disk: %s\n", std::strerror(errno));
      ::_exit(kCannotMount);
    }
    ::_exit(checks());
  }
  int status = 0;
  if (::waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
  if (WEXITSTATUS(status) == kCannotMount) return std::nullopt;
  return WEXITSTATUS(status);
}

inline constexpr const char* kNoSmallDisk =
    "no small tmpfs can be mounted here (needs a mount namespace and the right to mount, e.g. root)";

}  // namespace nq::test
