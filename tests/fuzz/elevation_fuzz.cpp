// The elevation readers with any text (up to 1 MB): the file form where
// the text starts with "{", else the one-cell text form. Properties: a
// refusal says why in valid UTF-8; an accepted elevation reads back from
// its file form as the same elevation (and from its text form where it
// came as text); its layout and the whole window's check never fail other
// than by a refusal, and give finite values.
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

#include "calc/elevation.h"
#include "calc/window_check.h"
#include "tests/fuzz/fuzz_support.h"

using nq::fuzz::Require;

namespace {

void RequireRefusal(const nq::Error& r) {
  Require(!r.message.empty(), "a refusal says why");
  Require(nq::fuzz::IsUtf8(r.message), "the reason is valid UTF-8", r.message);
}

nq::calc::WindowCheckInput Input() {
  nq::calc::WindowCheckInput in;
  in.wind.in.musl = -1.4;
  in.wind.in.internalPressure = true;
  in.wind.w0 = 0.5;
  in.wind.betaGz = 1.7;
  in.wind.muz = 1.2;
  in.wind.wk = 1.6;
  in.glass = {"中空玻璃", "浮法玻璃", 6, "钢化玻璃", 6};
  return in;
}

const nq::SectionProfile kProfile = {"", "铝合金型材", "6063-T5", "80×50×2.0", "70000", "85.5",
                                     "45.06", "11.26", "49.6", "2", "6.79", "铝合金"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const bool file = !text.empty() && text[0] == '{';
  nq::Result<nq::calc::Elevation> read =
      file ? nq::calc::ReadElevationJson(text) : nq::calc::ReadElevationText(text);
  if (!read) {
    RequireRefusal(read.Failure());
    return 0;
  }
  nq::calc::Elevation e = *read.value;
  const std::string json = nq::calc::ElevationJson(e);
  Require(nq::fuzz::IsUtf8(json), "the file form is valid UTF-8", json);
  nq::Result<nq::calc::Elevation> back = nq::calc::ReadElevationJson(json);
  Require(back.value.has_value(), "the file form reads back", json);
  Require(*back.value == e, "the file form reads back as the same elevation", json);
  if (!file) {
    const std::string again = nq::calc::ElevationText(e);
    nq::Result<nq::calc::Elevation> fromText = nq::calc::ReadElevationText(again);
    Require(fromText.value.has_value(), "the text form reads back", again);
    Require(*fromText.value == e, "the text form reads back as the same elevation",
            again);
  }
  if (!e.mullion) e.mullion = nq::calc::BarSection{{std::nullopt, kProfile}};
  if (!e.transom) e.transom = nq::calc::BarSection{{std::nullopt, kProfile}};
  nq::Result<nq::calc::WindowResult> checked = nq::calc::CheckWindow(e, Input());
  if (!checked) {
    RequireRefusal(checked.Failure());
    return 0;
  }
  const nq::calc::WindowResult& w = *checked.value;
  for (const nq::calc::WindowBarResult& b : w.bars) {
    Require(std::isfinite(b.M) && std::isfinite(b.V) && std::isfinite(b.u) && std::isfinite(b.area),
            "a bar's results are finite", b.bar.id);
    Require(b.area > 0.0, "every bar carries a load", b.bar.id);
  }
  return 0;
}
