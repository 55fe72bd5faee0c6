// The calculation entry points with hostile texts in every box: the
// wind-load and glass calculation of both editions and the member checks
// of both kinds. Properties: a refusal names its box in its message; an
// accepted run prints no "nan" or "inf", only valid UTF-8, and a member
// check has a wind load above 0.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <string>
#include <vector>

#include "calc/member_check.h"
#include "calc/wind_glass.h"
#include "tests/fuzz/fuzz_support.h"

using nq::fuzz::Require;

namespace {

// The texts a box may be given: mostly near the usual ones, so that runs
// get past the refusals, and any bytes otherwise.
std::string BoxText(FuzzedDataProvider& in, const std::vector<std::string>& usual) {
  switch (in.ConsumeIntegralInRange<int>(0, 3)) {
    case 0:
      return usual[in.ConsumeIntegralInRange<std::size_t>(0, usual.size() - 1)];
    case 1:
      return usual[in.ConsumeIntegralInRange<std::size_t>(0, usual.size() - 1)] +
             in.ConsumeRandomLengthString(6);
    default:
      return in.ConsumeRandomLengthString(24);
  }
}

void CheckLines(const std::vector<std::string>& lines, const std::string& box) {
  for (const std::string& line : lines) {
    Require(nq::fuzz::IsUtf8(line), "a report line is valid UTF-8", line);
    Require(!nq::fuzz::HasNonFiniteText(line), "a report line holds no nan or inf", line);
  }
  Require(nq::fuzz::IsUtf8(box), "the result box is valid UTF-8", box);
  Require(!nq::fuzz::HasNonFiniteText(box), "the result box holds no nan or inf", box);
}

void CheckRefusal(const nq::Error& r) {
  Require(!r.field.empty(), "a refusal names a box");
  Require(r.message.find(r.field) != std::string::npos, "the message names the box", r.message);
}

const std::vector<std::string> kNumbers = {"350", "0.45", "1.5", "20", "1200", "1,500", "-1",
                                           "0",   "1e38", "1e-40", "5",  "2400"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider in(data, size);
  nq::calc::WindGlassInput w;
  w.edition = in.ConsumeBool() ? nq::calc::CodeEdition::Gb2012 : nq::calc::CodeEdition::Gb2001;
  w.wind.pressure = BoxText(in, kNumbers);
  w.wind.terrain = BoxText(in, {"A类", "B类", "C类", "D类"});
  w.wind.shape = BoxText(in, kNumbers);
  w.wind.height = BoxText(in, kNumbers);
  w.wind.min075 = in.ConsumeBool();
  w.wind.min100 = in.ConsumeBool();
  w.glass.category = BoxText(in, {"单片玻璃", "中空玻璃", "夹层玻璃"});
  w.glass.width = BoxText(in, kNumbers);
  w.glass.height = BoxText(in, kNumbers);
  w.glass.outerType = BoxText(in, {"浮法玻璃", "钢化玻璃"});
  w.glass.outerThickness = BoxText(in, {"4", "5", "6", "8", "10", "12"});
  w.glass.innerThickness = BoxText(in, {"4", "5", "6", "8", "10", "12"});
  w.glass.innerType = BoxText(in, {"浮法玻璃", "钢化玻璃"});
  w.wind.internalPressure = in.ConsumeBool();
  w.wind.returnPeriod = BoxText(in, {"10", "50", "100", "25"});

  const nq::Result<nq::calc::WindGlassReport> glass = nq::calc::RunWindGlass(w);
  if (!glass) {
    CheckRefusal(glass.Failure());
  } else {
    const auto& report = *glass.value;
    CheckLines(nq::calc::LineTexts(report.lines), nq::calc::BoxText(report.resultBox));
  }

  // The member check with the profile row's number cells fuzzed too; the
  // text cells are printed as they stand, so they stay plain.
  const bool vertical = in.ConsumeBool();
  const std::string a = BoxText(in, kNumbers), b = BoxText(in, kNumbers), c = BoxText(in, kNumbers);
  nq::SectionProfile p{"1",   "铝合金", "60系列", "LC-6001", "70000", "85.5",
                       "45.6", "11.2",  "49.6",   "1.4",     "7.85"};
  for (std::size_t column = 4; column <= 10; ++column) {
    if (in.ConsumeBool()) p[column] = BoxText(in, kNumbers);
  }
  nq::Result<nq::calc::MemberReport> member;
  if (w.edition == nq::calc::CodeEdition::Gb2012) {
    const nq::Result<nq::calc::MemberWind2012> wind = nq::calc::RunMemberWind2012(w);
    if (!wind) {
      CheckRefusal(wind.Failure());
      return 0;
    }
    const auto& mw = *wind.value;
    const auto rule = in.ConsumeBool() ? nq::calc::DeflectionRule::Jgj214Windows
                                       : nq::calc::DeflectionRule::Jgj102CurtainWall;
    member = vertical ? nq::calc::RunVerticalMemberCheck2012(mw, rule, {a, b, c}, p)
                      : nq::calc::RunHorizontalMemberCheck2012(mw, rule, {a, b, c}, p);
  } else {
    const float wk = in.ConsumeBool() ? in.ConsumeFloatingPointInRange<float>(-1.0f, 5.0f)
                                      : in.ConsumeFloatingPoint<float>();
    member = vertical ? nq::calc::RunVerticalMemberCheck(wk, {a, b, c}, p)
                      : nq::calc::RunHorizontalMemberCheck(wk, {a, b, c}, p);
  }
  if (!member) {
    CheckRefusal(member.Failure());
  } else {
    const auto& report = *member.value;
    CheckLines(nq::calc::LineTexts(report.lines), nq::calc::BoxText(report.resultBox));
    Require(report.summary.wk > 0.0f, "a checked member carries a wind load above 0");
  }
  return 0;
}
