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

const nq::ProfileCells kProfile = {"7",    "铝合金型材", "6063-T5 矩形管", "80×50×2.0",
                                   "70000", "85.5",      "45.06",         "11.26",
                                   "49.6", "4",          "6.79"};

float WindLoad(const nq::Checked<nq::WindGlassReport>& r) {
  return std::holds_alternative<nq::WindGlassReport>(r) ? std::get<nq::WindGlassReport>(r).designWk
                                                        : 0.0f;
}

void BM_WindGlassAndVerticalMember(benchmark::State& state) {
  const nq::WindGlassInput in = SampleWindGlass();
  for (auto _ : state) {
    auto wind = nq::RunWindGlass(in);
    auto member = nq::RunVerticalMemberCheck(WindLoad(wind), {"1200", "900", "2400"}, kProfile);
    benchmark::DoNotOptimize(wind);
    benchmark::DoNotOptimize(member);
  }
}
BENCHMARK(BM_WindGlassAndVerticalMember)->Unit(benchmark::kMicrosecond);

void BM_WindGlassAndHorizontalMember(benchmark::State& state) {
  const nq::WindGlassInput in = SampleWindGlass();
  for (auto _ : state) {
    auto wind = nq::RunWindGlass(in);
    auto member = nq::RunHorizontalMemberCheck(WindLoad(wind), {"1500", "2100", "900"}, kProfile);
    benchmark::DoNotOptimize(wind);
    benchmark::DoNotOptimize(member);
  }
}
BENCHMARK(BM_WindGlassAndHorizontalMember)->Unit(benchmark::kMicrosecond);

void BM_VerticalMember(benchmark::State& state) {
  for (auto _ : state) {
    auto member = nq::RunVerticalMemberCheck(1.0f, {"1200", "900", "2400"}, kProfile);
    benchmark::DoNotOptimize(member);
  }
}
BENCHMARK(BM_VerticalMember)->Unit(benchmark::kMicrosecond);

void BM_HorizontalMember(benchmark::State& state) {
  for (auto _ : state) {
    auto member = nq::RunHorizontalMemberCheck(1.0f, {"1500", "2100", "900"}, kProfile);
    benchmark::DoNotOptimize(member);
  }
}
BENCHMARK(BM_HorizontalMember)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
