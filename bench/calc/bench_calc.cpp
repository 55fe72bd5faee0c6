// One design run without the disk: the wind load and glass check, then a
// mullion and a transom check, each computed and rendered into its report
// lines and result box. Aim: under 20 µs for both reports.
#include <benchmark/benchmark.h>

#include <variant>

#include "calc/member_check.h"
#include "calc/wind_glass.h"

namespace {

nq::WindGlassInput SampleWindGlass() {
  nq::WindGlassInput in;
  in.BasicPressure = "350";
  in.TerrainClass = "B类";
  in.ShapeCoefficient = "1.5";
  in.Height = "20";
  in.GlassCategory = "单片玻璃";
  in.GlassWidth = "1200";
  in.GlassHeight = "1500";
  return in;
}

const nq::SectionProfile kProfile = {"7",    "铝合金型材", "6063-T5 矩形管", "80×50×2.0",
                                   "70000", "85.5",      "45.06",         "11.26",
                                   "49.6", "4",          "6.79"};

float WindLoad(const nq::Checked<nq::WindGlassReport>& r) {
  return std::holds_alternative<nq::WindGlassReport>(r) ? std::get<nq::WindGlassReport>(r).designWk
                                                        : 0.0f;
}

nq::Checked<nq::MemberReport> Vertical(float wk) {
  return nq::RunVerticalMemberCheck(wk, {"1200", "900", "2400"}, kProfile);
}
nq::Checked<nq::MemberReport> Horizontal(float wk) {
  return nq::RunHorizontalMemberCheck(wk, {"1500", "2100", "900"}, kProfile);
}

// The wind-glass run, then the member check on its wind load.
template <class Member>
void BM_WindGlassAndMember(benchmark::State& state, Member member) {
  const nq::WindGlassInput in = SampleWindGlass();
  for (auto _ : state) {
    auto wind = nq::RunWindGlass(in);
    auto report = member(WindLoad(wind));
    benchmark::DoNotOptimize(wind);
    benchmark::DoNotOptimize(report);
  }
}
BENCHMARK_CAPTURE(BM_WindGlassAndMember, Vertical, Vertical)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_WindGlassAndMember, Horizontal, Horizontal)->Unit(benchmark::kMicrosecond);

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
