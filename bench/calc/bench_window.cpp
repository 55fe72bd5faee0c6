// The check of a whole window by its elevation, without the disk: a
// 12-pane window (a transom light of three panes over four columns, each
// split by a transom, one of them again by a mullion) with every bar and
// pane checked and the governing ones found. Aim: under 50 µs.
#include <benchmark/benchmark.h>


#include "calc/elevation.h"
#include "calc/window_check.h"

namespace {

constexpr const char* kTwelvePanes =
    "3600x2400 R600/1800(C1200/1200/1200(G;G;G);"
    "C900/900/900/900(R900/900(G;G);R900/900(G;G);R900/900(G;G);R900/900(G;C450/450(G;G))))";

const nq::SectionProfile kProfile = {"7",    "铝合金型材", "6063-T5 矩形管", "80×50×2.0",
                                     "70000", "85.5",      "45.06",         "11.26",
                                     "49.6",  "4",         "6.79",          "铝合金"};

nq::calc::WindowCheckInput Input(nq::calc::CodeEdition edition) {
  nq::calc::Design d;
  d.edition = std::string(nq::calc::EditionYear(edition));
  d.wind.pressure = "350";
  d.wind.terrain = "B类";
  d.wind.shape = "-1.4";
  d.wind.height = "20";
  d.glass = {"中空玻璃", "", "", "浮法玻璃", "6", "浮法玻璃", "6", "固定", "900"};
  d.storeys = "12";
  nq::calc::WindowCheckInput w =
      nq::calc::WindowInputOf(d, nq::calc::DeflectionRule::Jgj214Windows).value.value();
  return w;
}

nq::calc::Elevation Elevation() {
  nq::calc::Elevation e = nq::calc::ReadElevationText(kTwelvePanes).value.value();
  e.mullion = nq::calc::BarSection{{std::nullopt, kProfile}};
  e.transom = nq::calc::BarSection{{std::nullopt, kProfile}};
  return e;
}

void BM_TwelvePaneWindow(benchmark::State& state, nq::calc::CodeEdition edition) {
  const nq::calc::Elevation e = Elevation();
  const nq::calc::WindowCheckInput in = Input(edition);
  for (auto _ : state) {
    auto result = nq::calc::CheckWindow(e, in);
    benchmark::DoNotOptimize(result);
  }
}
BENCHMARK_CAPTURE(BM_TwelvePaneWindow, Gb2012, nq::calc::CodeEdition::Gb2012)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_TwelvePaneWindow, Gb55001, nq::calc::CodeEdition::Gb55001)->Unit(benchmark::kMicrosecond);

// The text form read and the elevation laid out.
void BM_ReadAndLayOut(benchmark::State& state) {
  for (auto _ : state) {
    auto e = nq::calc::ReadElevationText(kTwelvePanes);
    auto l = nq::calc::LayOutElevation(*e.value);
    benchmark::DoNotOptimize(l);
  }
}
BENCHMARK(BM_ReadAndLayOut)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
