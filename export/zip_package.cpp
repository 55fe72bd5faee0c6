#include "export/zip_package.h"

#include <minizip/zip.h>

#include <algorithm>
#include <cstring>
#include <ctime>
#include <limits>

namespace nq::exportdoc {
namespace {

// The archive's bytes as minizip writes, seeks back over (each local header
// gets its sizes and CRC once the entry is written) and tells them.
struct MemoryFile {
  std::string bytes;
  std::size_t pos = 0;
  bool failed = false;
};

voidpf Open(voidpf opaque, const void*, int) { return opaque; }

uLong Read(voidpf, voidpf, void*, uLong) { return 0; }  // the writer never reads back

uLong Write(voidpf, voidpf stream, const void* buf, uLong size) {
  auto* f = static_cast<MemoryFile*>(stream);
  try {
    if (f->pos + size > f->bytes.size()) f->bytes.resize(f->pos + size);
  } catch (const std::bad_alloc&) {
    f->failed = true;
    return 0;
  }
  std::memcpy(f->bytes.data() + f->pos, buf, size);
  f->pos += size;
  return size;
}

ZPOS64_T Tell(voidpf, voidpf stream) { return static_cast<MemoryFile*>(stream)->pos; }

long Seek(voidpf, voidpf stream, ZPOS64_T offset, int origin) {
  auto* f = static_cast<MemoryFile*>(stream);
  ZPOS64_T base = 0;
  switch (origin) {
    case ZLIB_FILEFUNC_SEEK_SET: base = 0; break;
    case ZLIB_FILEFUNC_SEEK_CUR: base = f->pos; break;
    case ZLIB_FILEFUNC_SEEK_END: base = f->bytes.size(); break;
    default: return -1;
  }
  if (offset > f->bytes.size() - base) return -1;  // only within what is written
  f->pos = static_cast<std::size_t>(base + offset);
  return 0;
}

int Close(voidpf, voidpf) { return 0; }

int Error(voidpf, voidpf stream) { return static_cast<MemoryFile*>(stream)->failed ? 1 : 0; }

// The entries' time: now, in local time as zip tools show it.
zip_fileinfo FileInfo() {
  zip_fileinfo info{};
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  if (::localtime_r(&now, &local) && local.tm_year >= 80) {
    info.tmz_date.tm_sec = static_cast<uInt>(local.tm_sec);
    info.tmz_date.tm_min = static_cast<uInt>(local.tm_min);
    info.tmz_date.tm_hour = static_cast<uInt>(local.tm_hour);
    info.tmz_date.tm_mday = static_cast<uInt>(local.tm_mday);
    info.tmz_date.tm_mon = static_cast<uInt>(local.tm_mon);
    info.tmz_date.tm_year = static_cast<uInt>(local.tm_year + 1900);
  } else {
    info.tmz_date.tm_mday = 1;
    info.tmz_date.tm_year = 1980;
  }
  info.external_fa = 0100644UL << 16;  // a regular file, rw-r--r--, when unpacked
  return info;
}

std::string Failure(const char* step, const std::string& name, int code) {
  return std::string("压缩文档时出错（") + step + (name.empty() ? "" : " " + name) + "，错误 " +
         std::to_string(code) + "）";
}

}  // namespace

Result<std::string> ZipPackage(const std::vector<PackageEntry>& entries) {
  using Bytes = Result<std::string>;
  MemoryFile file;
  zlib_filefunc64_def io{};
  io.zopen64_file = Open;
  io.zread_file = Read;
  io.zwrite_file = Write;
  io.ztell64_file = Tell;
  io.zseek64_file = Seek;
  io.zclose_file = Close;
  io.zerror_file = Error;
  io.opaque = &file;
  zipFile zip = ::zipOpen2_64("", APPEND_STATUS_CREATE, nullptr, &io);
  if (!zip) return Bytes::Fail(ErrorKind::kFile, Failure("zipOpen", {}, ZIP_INTERNALERROR));

  // The fastest deflate level: the XML parts are small and repetitive, and
  // the default level's lazy matching takes longer than building them while
  // saving only a few hundred bytes of a package's six kilobytes.
  // Made by a Unix zip (its file modes in the external attributes), version
  // 2.0: deflate and folders.
  constexpr uLong kMadeBy = (3UL << 8) | 20;
  constexpr uLong kUtf8Names = 1UL << 11;
  const zip_fileinfo info = FileInfo();
  int err = ZIP_OK;
  std::string failed_entry;
  for (const PackageEntry& e : entries) {
    const bool ascii = std::all_of(e.name.begin(), e.name.end(),
                                   [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    if (e.data.size() > std::numeric_limits<unsigned>::max()) {
      err = ZIP_PARAMERROR;
    } else {
      err = ::zipOpenNewFileInZip4_64(zip, e.name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr,
                                      e.stored ? 0 : Z_DEFLATED, e.stored ? 0 : Z_BEST_SPEED,
                                      0, -MAX_WBITS, DEF_MEM_LEVEL, Z_DEFAULT_STRATEGY, nullptr, 0,
                                      kMadeBy, ascii ? 0 : kUtf8Names, 0);
    }
    if (err == ZIP_OK) {
      err = ::zipWriteInFileInZip(zip, e.data.data(), static_cast<unsigned>(e.data.size()));
      const int closed = ::zipCloseFileInZip(zip);
      if (err == ZIP_OK) err = closed;
    }
    if (err == ZIP_OK && file.failed) err = ZIP_ERRNO;
    if (err != ZIP_OK) {
      failed_entry = e.name;
      break;
    }
  }
  int closed = ::zipClose(zip, nullptr);  // frees the writer in any case
  if (err != ZIP_OK) return Bytes::Fail(ErrorKind::kFile, Failure("写入", failed_entry, err));
  if (closed == ZIP_OK && file.failed) closed = ZIP_ERRNO;
  if (closed != ZIP_OK) return Bytes::Fail(ErrorKind::kFile, Failure("写入目录", {}, closed));
  return Bytes::Ok(std::move(file.bytes));
}

}  // namespace nq::exportdoc
