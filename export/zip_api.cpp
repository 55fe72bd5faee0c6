/*
 * Binds libzip while the program runs instead of at link time, so a machine without it can still
 * start the program and gets an error message only when the library is asked for. The first
 * LoadZipApi call opens the library and fills a table of function pointers; later calls share that
 * outcome, including a failure, which is not retried.
 */
#include "export/zip_api.h"

#include <dlfcn.h>

namespace nq::exportdoc {
namespace {

// F is deduced from the table field, and dlsym knows only the name, so each field's type in ZipApi
// must match the library's real signature.
template <class F>
bool Resolve(void* lib, const char* name, F* fn) {
  *fn = reinterpret_cast<F>(::dlsym(lib, name));
  return *fn != nullptr;
}

// When `error` is set, `api` may be only partly filled.
struct Loaded {
  ZipApi api{};
  std::string error;  // empty when the library is usable
};

Loaded Load() {
  Loaded out;
  // RTLD_NOW makes unresolved symbols fail here rather than at a later call.
  void* lib = ::dlopen(NQ_LIBZIP_SONAME, RTLD_NOW | RTLD_LOCAL);
  if (!lib) {
    // dlerror may return null, which must not be appended to a string.
    const char* why = ::dlerror();
    out.error = std::string("无法加载文档库 " NQ_LIBZIP_SONAME) + (why ? std::string(": ") + why : "");
    return out;
  }
  ZipApi& a = out.api;
  // Stops at the first missing name; later fields stay null.
  const bool ok = Resolve(lib, "zip_open_from_source", &a.open_from_source) &&
                  Resolve(lib, "zip_close", &a.close) && Resolve(lib, "zip_discard", &a.discard) &&
                  Resolve(lib, "zip_strerror", &a.strerror) &&
                  Resolve(lib, "zip_error_init", &a.error_init) &&
                  Resolve(lib, "zip_error_strerror", &a.error_strerror) &&
                  Resolve(lib, "zip_error_fini", &a.error_fini) &&
                  Resolve(lib, "zip_source_buffer", &a.source_buffer) &&
                  Resolve(lib, "zip_source_buffer_create", &a.source_buffer_create) &&
                  Resolve(lib, "zip_source_keep", &a.source_keep) &&
                  Resolve(lib, "zip_source_free", &a.source_free) &&
                  Resolve(lib, "zip_source_open", &a.source_open) &&
                  Resolve(lib, "zip_source_seek", &a.source_seek) &&
                  Resolve(lib, "zip_source_tell", &a.source_tell) &&
                  Resolve(lib, "zip_source_read", &a.source_read) &&
                  Resolve(lib, "zip_source_close", &a.source_close) &&
                  Resolve(lib, "zip_source_error", &a.source_error) &&
                  Resolve(lib, "zip_file_add", &a.file_add) &&
                  Resolve(lib, "zip_set_file_compression", &a.set_file_compression);
  if (!ok) out.error = "文档库 " NQ_LIBZIP_SONAME " 缺少所需的函数";
  // The library stays loaded for the rest of the process.
  return out;
}

}  // namespace

Result<const ZipApi*> LoadZipApi() {
  // Initialised once, even with concurrent first callers, and static so the returned pointer stays
  // valid.
  static const Loaded loaded = Load();
  if (!loaded.error.empty()) return Result<const ZipApi*>::Fail(ErrorKind::kFile, loaded.error);
  return Result<const ZipApi*>::Ok(&loaded.api);
}

}  // namespace nq::exportdoc
