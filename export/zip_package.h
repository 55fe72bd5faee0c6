// The zip container of an OpenDocument package, made in memory by minizip
// (zlib's zip writer). It needs nothing but zlib: the library links no
// cryptography, whose loading alone would cost a short norquill-calc export
// more than building the document.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/result.h"

namespace nq::exportdoc {

// One entry of the package: its name in the archive and its bytes (which
// must outlive the call), stored as they are or deflated.
struct PackageEntry {
  std::string name;
  std::string_view data;
  bool stored = false;
};

// The archive's bytes, the entries in the order given; each local header
// carries its sizes and CRC (no data descriptor) and no extra field, so a
// stored first entry stands in plain bytes right after its name.
Result<std::string> ZipPackage(const std::vector<PackageEntry>& entries);

}  // namespace nq::exportdoc
