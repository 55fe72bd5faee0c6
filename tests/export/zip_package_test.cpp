// The package's zip container read back by another zip library (libzip),
// with its consistency check of every local header against the central
// directory: names, order, methods and bytes as written.
#include "export/zip_package.h"

#include <gtest/gtest.h>
#include <zip.h>

#include <cstdint>
#include <string>
#include <vector>

namespace nq::exportdoc {
namespace {

struct ReadEntry {
  std::string name;
  zip_uint16_t method = 0;
  std::string data;
};

// Every entry of the archive in its stored order, or a failure message.
std::vector<ReadEntry> ReadBack(const std::string& bytes, std::string& failure) {
  std::vector<ReadEntry> out;
  zip_error_t ze;
  zip_error_init(&ze);
  zip_source_t* src = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &ze);
  zip_t* z = src ? zip_open_from_source(src, ZIP_RDONLY | ZIP_CHECKCONS, &ze) : nullptr;
  if (!z) {
    failure = zip_error_strerror(&ze);
    if (src) zip_source_free(src);
    zip_error_fini(&ze);
    return out;
  }
  zip_error_fini(&ze);
  const zip_int64_t n = zip_get_num_entries(z, 0);
  for (zip_int64_t i = 0; i < n; ++i) {
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(z, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_STRICT, &st) != 0) {
      failure = zip_strerror(z);
      break;
    }
    ReadEntry e{st.name, st.comp_method, std::string(st.size, '\0')};
    zip_file_t* f = zip_fopen_index(z, static_cast<zip_uint64_t>(i), 0);
    const zip_int64_t got = f ? zip_fread(f, e.data.data(), st.size) : -1;
    if (f) zip_fclose(f);
    if (got != static_cast<zip_int64_t>(st.size)) {
      failure = "entry " + e.name + " unreadable";
      break;
    }
    out.push_back(std::move(e));
  }
  zip_discard(z);
  return out;
}

// Bytes that deflate cannot shrink.
std::string Noise(std::size_t size) {
  std::string s(size, '\0');
  std::uint32_t x = 2463534242u;
  for (char& c : s) {
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    c = static_cast<char>(x);
  }
  return s;
}

TEST(ZipPackage, EntriesReadBackAsWritten) {
  std::string repeated;
  while (repeated.size() < (1u << 20)) repeated += "<text:p>风荷载标准值 Wk=1.105kN/m^2</text:p>\n";
  const std::string noise = Noise(200000);
  const std::string empty;
  const std::string mimetype = "application/vnd.oasis.opendocument.text";
  const std::vector<PackageEntry> entries = {
      {"mimetype", mimetype, true},
      {"empty-stored", empty, true},
      {"empty-deflated", empty, false},
      {"content.xml", repeated, false},  // more than one buffer of deflate output
      {"Pictures/noise.bin", noise, false},
      {"Pictures/立面图.svg", mimetype, false},  // a name that needs the UTF-8 flag
      {"stored-noise", noise, true},
  };
  const Result<std::string> bytes = ZipPackage(entries);
  ASSERT_TRUE(bytes) << bytes.error;

  std::string failure;
  const std::vector<ReadEntry> read = ReadBack(*bytes.value, failure);
  ASSERT_TRUE(failure.empty()) << failure;
  ASSERT_EQ(read.size(), entries.size());
  for (std::size_t i = 0; i < entries.size(); ++i) {
    SCOPED_TRACE(entries[i].name);
    EXPECT_EQ(read[i].name, entries[i].name);
    EXPECT_EQ(read[i].method, entries[i].stored ? ZIP_CM_STORE : ZIP_CM_DEFLATE);
    EXPECT_TRUE(read[i].data == entries[i].data);
  }
  // The repeated text is deflated, not merely marked so.
  EXPECT_LT(bytes.value->size(), repeated.size() / 4 + 3 * noise.size());

  // The first entry's bytes stand right after its local header and name:
  // no extra field, no data descriptor (flag bit 3).
  const std::string& raw = *bytes.value;
  ASSERT_GT(raw.size(), 38 + mimetype.size());
  EXPECT_EQ(raw.substr(0, 4), std::string("PK\x03\x04", 4));
  EXPECT_EQ(raw[6] & 0x08, 0);
  EXPECT_EQ(raw.substr(28, 2), std::string("\0\0", 2));
  EXPECT_EQ(raw.substr(30, 8), "mimetype");
  EXPECT_EQ(raw.substr(38, mimetype.size()), mimetype);
}

TEST(ZipPackage, NoEntriesIsAnEmptyArchive) {
  const Result<std::string> bytes = ZipPackage({});
  ASSERT_TRUE(bytes) << bytes.error;
  std::string failure;
  EXPECT_TRUE(ReadBack(*bytes.value, failure).empty());
  EXPECT_TRUE(failure.empty()) << failure;
}

}  // namespace
}  // namespace nq::exportdoc
