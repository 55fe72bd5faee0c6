// GBK at the file boundary, both ways, with any bytes. Properties: what
// comes out as UTF-8 is valid UTF-8; GBK made from any text reads back to
// a text that gives the same GBK again; the table conversion gives what the
// converter gives over the whole text.
#include <cstdint>
#include <string>

#include "core/gbk.h"
#include "tests/fuzz/fuzz_support.h"

using nq::fuzz::Require;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  // The bytes as a GBK file.
  const std::string text = nq::GbkToUtf8(bytes);
  Require(nq::fuzz::IsUtf8(text), "GBK read as valid UTF-8", bytes);
  // The bytes as UTF-8 text (malformed too) written to a file and read back.
  const std::string gbk = nq::Utf8ToGbk(bytes);
  Require(gbk == nq::Utf8ToGbkByConverter(bytes), "the table gives what the converter gives", bytes);
  const std::string back = nq::GbkToUtf8(gbk);
  Require(nq::fuzz::IsUtf8(back), "written GBK reads as valid UTF-8", bytes);
  Require(nq::Utf8ToGbk(back) == gbk, "written GBK reads back to the same GBK", bytes);
  if (nq::fuzz::IsUtf8(bytes) && back.find('?') == std::string::npos) {
    Require(back == bytes, "text that GBK holds reads back as itself", bytes);
  }
  return 0;
}
