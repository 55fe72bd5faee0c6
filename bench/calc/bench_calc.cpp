// One design run without the disk: the wind load and glass check, then a
// mullion and a transom check, each computed and rendered into its report
// lines and result box. Aim: under 20 µs for both reports; the same
// design by the 2012 edition (two panes, the deflection, both members)
// under 60 µs.
#include <benchmark/benchmark.h>

#include <optional>
#include <variant>

#include "calc/member_check.h"
#include "calc/wind_glass.h"

namespace {

nq::calc::WindGlassInput SampleWindGlass() {
  nq::calc::WindGlassInput in;
  in.wind.pressure = "350";
  in.wind.terrain = "B类";
  in.wind.shape = "1.5";
  in.wind.height = "20";
  in.glass.category = "单片玻璃";
  in.glass.width = "1200";
  in.glass.height = "1500";
  return in;
}

const nq::SectionProfile kProfile = {"7",    "铝合金型材", "6063-T5 矩形管", "80×50×2.0",
                                   "70000", "85.5",      "45.06",         "11.26",
                                   "49.6", "4",          "6.79"};

float WindLoad(const nq::calc::Checked<nq::calc::WindGlassReport>& r) {
  return std::holds_alternative<nq::calc::WindGlassReport>(r) ? std::get<nq::calc::WindGlassReport>(r).designWk
                                                        : 0.0f;
}

nq::calc::Checked<nq::calc::MemberReport> Vertical(float wk) {
  return nq::calc::RunVerticalMemberCheck(wk, {"1200", "900", "2400"}, kProfile);
}
nq::calc::Checked<nq::calc::MemberReport> Horizontal(float wk) {
  return nq::calc::RunHorizontalMemberCheck(wk, {"1500", "2100", "900"}, kProfile);
}

// The wind-glass run, then the member check on its wind load.
template <class Member>
void BM_WindGlassAndMember(benchmark::State& state, Member member) {
  const nq::calc::WindGlassInput in = SampleWindGlass();
  for (auto _ : state) {
    auto wind = nq::calc::RunWindGlass(in);
    auto report = member(WindLoad(wind));
    benchmark::DoNotOptimize(wind);
    benchmark::DoNotOptimize(report);
  }
}
BENCHMARK_CAPTURE(BM_WindGlassAndMember, Vertical, Vertical)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_WindGlassAndMember, Horizontal, Horizontal)->Unit(benchmark::kMicrosecond);

// The same design by GB50009-2012: an insulating unit, then both members
// on the wind record (μsl reduced by each member's area), the windows rule.
void BM_WindGlassAndMembers2012(benchmark::State& state) {
  nq::calc::WindGlassInput in = SampleWindGlass();
  in.edition = nq::calc::CodeEdition::Gb2012;
  in.wind.shape = "-1.4";
  in.glass.category = "中空玻璃";
  in.glass.innerThickness = "6";
  for (auto _ : state) {
    auto wind = nq::calc::RunWindGlass(in);
    const auto* report = std::get_if<nq::calc::WindGlassReport>(&wind);
    const std::optional<nq::calc::MemberWind2012> record =
        report ? nq::calc::MemberWindOf(*report) : std::nullopt;
    if (!record) {
      state.SkipWithError("2012 wind-glass run refused");
      break;
    }
    auto vertical = nq::calc::RunVerticalMemberCheck2012(*record, nq::calc::DeflectionRule::Jgj214Windows,
                                                   {"1200", "900", "2400"}, kProfile);
    auto horizontal = nq::calc::RunHorizontalMemberCheck2012(
        *record, nq::calc::DeflectionRule::Jgj214Windows, {"1500", "2100", "900"}, kProfile);
    benchmark::DoNotOptimize(wind);
    benchmark::DoNotOptimize(vertical);
    benchmark::DoNotOptimize(horizontal);
  }
}
BENCHMARK(BM_WindGlassAndMembers2012)->Unit(benchmark::kMicrosecond);

// The member check alone, on a wind load of 1 kN/m^2.
template <class Member>
void BM_Member(benchmark::State& state, Member member) {
  for (auto _ : state) {
    auto report = member(1.0f);
    benchmark::DoNotOptimize(report);
  }
}
BENCHMARK_CAPTURE(BM_Member, Vertical, Vertical)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Member, Horizontal, Horizontal)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
