#include "core/file_read.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace nq {
namespace {

FileBytes Failed(int error, std::size_t max_bytes) {
  FileBytes out;
  out.error = error;
  out.limit = max_bytes;
  return out;
}

// What fd gives up to its end, reserving room for `expected` bytes.
FileBytes ReadRest(int fd, std::size_t max_bytes, std::size_t expected) {
  FileBytes out;
  out.limit = max_bytes;
  out.bytes.reserve(expected);
  char buf[65536];
  for (;;) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      return Failed(errno, max_bytes);
    }
    if (static_cast<std::size_t>(n) > max_bytes - out.bytes.size()) {
      return Failed(kErrFileTooLarge, max_bytes);
    }
    out.bytes.append(buf, static_cast<std::size_t>(n));
  }
  return out;
}

}  // namespace

std::string FileBytes::Reason(FileAction action) const {
  if (error == kErrFileTooLarge) {
    return "文件太大(超过 " + std::to_string((limit + kMebibyte - 1) / kMebibyte) + " MB)";
  }
  return ErrnoReason(error, action);
}

FileBytes ReadDescriptorWithin(int fd, std::size_t max_bytes) { return ReadRest(fd, max_bytes, 0); }

FileBytes ReadFileWithin(const std::string& path, std::size_t max_bytes) {
  if (path.empty()) return Failed(ENOENT, max_bytes);
  // Non-blocking, so that a FIFO in the place of the file does not wait for
  // a writer; it is then refused as not a regular file.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) return Failed(errno, max_bytes);
  struct stat st {};
  int error = 0;
  if (::fstat(fd, &st) != 0) {
    error = errno;
  } else if (S_ISDIR(st.st_mode)) {
    error = EISDIR;
  } else if (!S_ISREG(st.st_mode)) {
    error = kErrNotRegularFile;
  } else if (static_cast<unsigned long long>(st.st_size) > max_bytes) {
    error = kErrFileTooLarge;
  }
  if (error != 0) {
    ::close(fd);
    return Failed(error, max_bytes);
  }
  // A regular file never blocks; the flag is dropped all the same so that
  // a read that the file system cannot serve at once waits for it.
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  FileBytes out = ReadRest(fd, max_bytes, static_cast<std::size_t>(st.st_size));
  ::close(fd);
  return out;
}

}  // namespace nq
