// The part of libzip that the export writes documents with. The library is
// loaded on the first export rather than at program start: it pulls in
// libcrypto, whose relocation alone costs a short norquill-calc run more
// than its calculation.
#pragma once

#include <zip.h>

#include <string>

#include "core/result.h"

namespace nq::exportdoc {

struct ZipApi {
  decltype(&::zip_open_from_source) open_from_source;
  decltype(&::zip_close) close;
  decltype(&::zip_discard) discard;
  decltype(&::zip_strerror) strerror;
  decltype(&::zip_error_init) error_init;
  decltype(&::zip_error_strerror) error_strerror;
  decltype(&::zip_error_fini) error_fini;
  decltype(&::zip_source_buffer) source_buffer;
  decltype(&::zip_source_buffer_create) source_buffer_create;
  decltype(&::zip_source_keep) source_keep;
  decltype(&::zip_source_free) source_free;
  decltype(&::zip_source_open) source_open;
  decltype(&::zip_source_seek) source_seek;
  decltype(&::zip_source_tell) source_tell;
  decltype(&::zip_source_read) source_read;
  decltype(&::zip_source_close) source_close;
  decltype(&::zip_source_error) source_error;
  decltype(&::zip_file_add) file_add;
  decltype(&::zip_set_file_compression) set_file_compression;
};

// The loaded library, or the Chinese message why it cannot be used.
Result<const ZipApi*> LoadZipApi();

}  // namespace nq::exportdoc
