// The verdicts of every calculation against their own values: the wind-load
// and glass check of both editions and the member checks of both kinds,
// with inputs mostly near the usual ones so that runs reach their checks.
// Properties of an accepted run: every check's value and limit are finite
// numbers (the limit above zero), its 满足 holds exactly when the value is
// at most the limit (as stored, in the precision the calculation held
// them), and the result box says 不满足 / 不能满足 exactly when some check
// fails.
#include <fuzzer/FuzzedDataProvider.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "calc/member_check.h"
#include "calc/wind_glass.h"
#include "tests/fuzz/fuzz_support.h"

using nq::fuzz::Require;

namespace {

std::string Pick(FuzzedDataProvider& in, const std::vector<std::string>& usual) {
  return usual[in.ConsumeIntegralInRange<std::size_t>(0, usual.size() - 1)];
}

// A number box: a usual value, a number drawn over the range the box
// takes, or (rarely) any short text.
std::string Number(FuzzedDataProvider& in, double low, double high, const std::vector<std::string>& usual) {
  switch (in.ConsumeIntegralInRange<int>(0, 7)) {
    case 0:
    case 1:
    case 2:
      return Pick(in, usual);
    case 7:
      return in.ConsumeRandomLengthString(12);
    default: {
      const double v = in.ConsumeFloatingPointInRange<double>(low, high);
      char text[64];
      std::snprintf(text, sizeof text, "%.*g", in.ConsumeIntegralInRange<int>(1, 17), v);
      return text;
    }
  }
}

void CheckVerdicts(const nq::calc::CheckList& checks, const nq::calc::ReportLines& lines,
                   const nq::calc::ReportLines& boxLines, const char* what) {
  const std::string box = nq::calc::BoxText(boxLines);
  Require(!checks.empty(), "an accepted run has checks", what);
  bool anyFails = false;
  for (const nq::calc::CheckRecord& c : checks) {
    const std::string detail = std::string(what) + " " + c.name + ": " + std::to_string(c.value) + " / " +
                               std::to_string(c.limit) + (c.ok ? " 满足" : " 不满足");
    Require(std::isfinite(c.value) && std::isfinite(c.limit), "a check's value and limit are finite", detail);
    Require(c.limit > 0, "a check's limit is above zero", detail);
    Require(c.ok == (c.value <= c.limit), "a check's verdict follows its value and limit", detail);
    anyFails = anyFails || !c.ok;
  }
  const bool boxFails = box.find("不能满足") != std::string::npos || box.find("不满足") != std::string::npos;
  Require(boxFails == anyFails, "the result box says 不满足 exactly when a check fails", box);
  // A line that states checks (what the result box colours and the
  // document shows) passes exactly when the checks it names pass.
  for (const nq::calc::ReportLines* part : {&lines, &boxLines}) {
    for (const nq::calc::ReportLine& line : *part) {
      bool all = true;
      for (const nq::calc::StatedCheck& s : line.checks) {
        const nq::calc::CheckRecord* found = nullptr;
        for (const nq::calc::CheckRecord& c : checks) {
          if (c.name == s.name && c.pane == s.pane) found = &c;
        }
        Require(found != nullptr, "a line states a check of the list", line.text);
        all = all && found != nullptr && found->ok;
      }
      Require(!line.StatesChecks() || line.ok == all, "a line's verdict is its checks' verdict", line.text);
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider in(data, size);
  nq::calc::WindGlassInput w;
  w.edition = in.ConsumeBool() ? nq::calc::CodeEdition::Gb2012 : nq::calc::CodeEdition::Gb2001;
  w.wind.pressure = Number(in, 100, 3000, {"300", "350", "450", "550", "900"});
  w.wind.terrain = Pick(in, {"A类", "B类", "C类", "D类"});
  w.wind.shape = Number(in, -2.5, 2.5, {"1.5", "1.0", "-1.0", "-1.4", "0.8", "2"});
  w.wind.height = Number(in, 1, 300, {"3", "10", "20", "50", "100", "150"});
  w.wind.min075 = in.ConsumeBool();
  w.wind.min100 = in.ConsumeBool();
  w.glass.category = Pick(in, {"单片玻璃", "中空玻璃", "夹层玻璃"});
  w.glass.width = Number(in, 1, 4000, {"600", "900", "1200", "1500", "2400"});
  w.glass.height = Number(in, 1, 4000, {"900", "1500", "1800", "2100", "3000"});
  w.glass.outerType = Pick(in, {"浮法玻璃", "钢化玻璃"});
  w.glass.outerThickness = Number(in, 3, 25, {"4", "5", "6", "8", "10", "12", "15", "19"});
  w.glass.innerThickness = Number(in, 3, 25, {"4", "5", "6", "8", "10", "12"});
  w.glass.innerType = Pick(in, {"浮法玻璃", "钢化玻璃"});
  w.wind.internalPressure = in.ConsumeBool();
  w.wind.returnPeriod = Pick(in, {"10", "50", "100", "25"});

  const nq::Result<nq::calc::WindGlassReport> glass = nq::calc::RunWindGlass(w);
  if (const auto* report = glass ? &*glass.value : nullptr) {
    CheckVerdicts(report->checks, report->lines, report->resultBox, "wind-glass");
  }

  const bool vertical = in.ConsumeBool();
  const std::string a = Number(in, 0, 3000, {"0", "600", "900", "1200", "1500"});
  const std::string b = Number(in, 0, 3000, {"600", "900", "1200", "1500"});
  const std::string c = Number(in, 1, 4000, {"900", "1500", "2100", "2400", "3000"});
  nq::SectionProfile p{"1",   "铝合金", "60系列", "LC-6001", "70000", "85.5",
                       "45.6", "11.2",  "49.6",   "1.4",     "7.85"};
  if (in.ConsumeBool()) p = {"2", "钢", "方管", "80x60x3", "206000", "215", "120", "30", "125", "6", "18"};
  for (std::size_t column = 4; column <= 10; ++column) {
    if (in.ConsumeIntegralInRange<int>(0, 3) == 0) p[column] = Number(in, 0.1, 250000, {p[column]});
  }
  nq::Result<nq::calc::MemberReport> member;
  if (w.edition == nq::calc::CodeEdition::Gb2012) {
    const nq::Result<nq::calc::MemberWind2012> wind = nq::calc::RunMemberWind2012(w);
    const auto* mw = wind ? &*wind.value : nullptr;
    if (!mw) return 0;
    const auto rule = in.ConsumeBool() ? nq::calc::DeflectionRule::Jgj214Windows
                                       : nq::calc::DeflectionRule::Jgj102CurtainWall;
    member = vertical ? nq::calc::RunVerticalMemberCheck2012(*mw, rule, {a, b, c}, p)
                      : nq::calc::RunHorizontalMemberCheck2012(*mw, rule, {a, b, c}, p);
  } else {
    const float wk = in.ConsumeFloatingPointInRange<float>(0.0f, 6.0f);
    member = vertical ? nq::calc::RunVerticalMemberCheck(wk, {a, b, c}, p)
                      : nq::calc::RunHorizontalMemberCheck(wk, {a, b, c}, p);
  }
  if (const auto* report = member ? &*member.value : nullptr) {
    CheckVerdicts(report->checks, report->lines, report->resultBox, vertical ? "vertical member" : "horizontal member");
  }
  return 0;
}
