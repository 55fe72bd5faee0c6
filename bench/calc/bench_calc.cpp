// One design run without the disk: the wind load and glass check, then a
// mullion and a transom check, each computed and rendered into its report
// lines and result box; the same design by the 2012 edition (two panes,
// the deflection, both members). Then what the batch and the commands
// write: both 2001 reports (wind-glass and mullion) computed and rendered
// straight to their file bytes (GBK, CR LF), and the 2012 wind-glass and
// mullion reports likewise, each beside its floor: copying that many bytes
// of line text and formatting that many numbers with std::to_chars into one
// buffer (each distinct number once, as the renderers format a value once).
// Aims: the file bytes of both 2001 reports within 10 µs and of the
// 2012 ones within 12 µs, and each at most 2.5 times its floor (the ratio
// holds on any machine; it is printed at the end).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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

float WindLoad(const nq::Result<nq::calc::WindGlassReport>& r) {
  return r ? r.value->designWk
                                                        : 0.0f;
}

nq::Result<nq::calc::MemberReport> Vertical(float wk) {
  return nq::calc::RunVerticalMemberCheck(wk, {"1200", "900", "2400"}, kProfile);
}
nq::Result<nq::calc::MemberReport> Horizontal(float wk) {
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
    const auto* report = wind ? &*wind.value : nullptr;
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

constexpr nq::calc::ReportParts kFileBytes{.lines = false, .box = false, .fileBytes = true};

nq::calc::WindGlassInput Sample2012() {
  nq::calc::WindGlassInput in = SampleWindGlass();
  in.edition = nq::calc::CodeEdition::Gb2012;
  in.wind.shape = "-1.4";
  in.glass.category = "中空玻璃";
  in.glass.innerThickness = "6";
  return in;
}

// The file bytes of a design's two reports: the wind-glass report and the
// mullion's, by 2001 or by 2012.
std::size_t FileBytes2001(const nq::calc::WindGlassInput& in) {
  auto wind = nq::calc::RunWindGlass(in, kFileBytes);
  auto member = nq::calc::RunVerticalMemberCheck(WindLoad(wind), {"1200", "900", "2400"}, kProfile,
                                                 kFileBytes);
  benchmark::DoNotOptimize(wind);
  benchmark::DoNotOptimize(member);
  return wind.value->fileBytes.size() +
         member.value->fileBytes.size();
}
std::size_t FileBytes2012(const nq::calc::WindGlassInput& in) {
  auto wind = nq::calc::RunWindGlass(in, kFileBytes);
  const auto& report = *wind.value;
  auto member = nq::calc::RunVerticalMemberCheck2012(*nq::calc::MemberWindOf(report),
                                                     nq::calc::DeflectionRule::Jgj214Windows,
                                                     {"1200", "900", "2400"}, kProfile, kFileBytes);
  benchmark::DoNotOptimize(wind);
  benchmark::DoNotOptimize(member);
  return report.fileBytes.size() + member.value->fileBytes.size();
}

void BM_FileBytes2001(benchmark::State& state) {
  const nq::calc::WindGlassInput in = SampleWindGlass();
  std::size_t bytes = 0;
  for (auto _ : state) bytes = FileBytes2001(in);
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_FileBytes2001)->Unit(benchmark::kMicrosecond);

void BM_FileBytes2012(benchmark::State& state) {
  const nq::calc::WindGlassInput in = Sample2012();
  std::size_t bytes = 0;
  for (auto _ : state) bytes = FileBytes2012(in);
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_FileBytes2012)->Unit(benchmark::kMicrosecond);

// The floor of a report's file bytes: its lines' text copied (the UTF-8
// lines, about the size of the file) and as many numbers as it prints
// formatted with std::to_chars, all into one buffer kept between runs.
struct FloorWork {
  std::vector<std::string> lines;
  std::vector<double> numbers;
};
FloorWork FloorOf(const std::vector<const nq::calc::ReportLines*>& reports) {
  FloorWork w;
  for (const nq::calc::ReportLines* lines : reports) {
    for (const nq::calc::ReportLine& line : *lines) {
      w.lines.push_back(line.text);
      if (line.kind != nq::calc::LineKind::kValue) continue;
      // A number the line prints: digits, a decimal point and digits.
      const std::string& t = line.text;
      const auto digit = [&](std::size_t i) { return i < t.size() && t[i] >= '0' && t[i] <= '9'; };
      for (std::size_t i = 0; i < t.size(); ++i) {
        if (!digit(i) || (i > 0 && digit(i - 1))) continue;
        std::size_t j = i;
        while (digit(j)) ++j;
        if (j < t.size() && t[j] == '.' && digit(j + 1)) {
          std::size_t k = j + 1;
          while (digit(k)) ++k;
          // Each number once: the report formats a value once and writes
          // its text wherever it repeats.
          const double v = std::stod(t.substr(i, k - i));
          if (std::find(w.numbers.begin(), w.numbers.end(), v) == w.numbers.end()) w.numbers.push_back(v);
          i = k;
        }
      }
    }
  }
  return w;
}
void RunFloor(benchmark::State& state, const FloorWork& w) {
  std::string out;
  out.reserve(16384);
  for (auto _ : state) {
    out.clear();
    for (const std::string& line : w.lines) {
      out.append(line);
      out.append("\r\n", 2);
    }
    char number[32];
    for (double x : w.numbers) {
      out.append(number, std::to_chars(number, number + sizeof number, x, std::chars_format::fixed, 3).ptr);
    }
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  state.counters["bytes"] = static_cast<double>(out.size());
  state.counters["numbers"] = static_cast<double>(w.numbers.size());
}
void BM_Floor2001(benchmark::State& state) {
  const auto wind = nq::calc::RunWindGlass(SampleWindGlass()).value.value();
  const auto member = Vertical(wind.designWk).value.value();
  RunFloor(state, FloorOf({&wind.lines, &member.lines}));
}
BENCHMARK(BM_Floor2001)->Unit(benchmark::kMicrosecond);
void BM_Floor2012(benchmark::State& state) {
  const auto wind = nq::calc::RunWindGlass(Sample2012()).value.value();
  const auto member = nq::calc::RunVerticalMemberCheck2012(
      *nq::calc::MemberWindOf(wind), nq::calc::DeflectionRule::Jgj214Windows, {"1200", "900", "2400"},
      kProfile).value.value();
  RunFloor(state, FloorOf({&wind.lines, &member.lines}));
}
BENCHMARK(BM_Floor2012)->Unit(benchmark::kMicrosecond);

// Keeps each benchmark's time per iteration (the median when repeated),
// for the ratios printed at the end.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  RatioReporter() : ConsoleReporter(OO_Tabular) {}
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.error_occurred) continue;
      const bool aggregate = run.run_type == Run::RT_Aggregate;
      if (aggregate && run.aggregate_name != "median") continue;
      std::string base = run.run_name.function_name;
      if (!aggregate && medians_.count(base)) continue;
      (aggregate ? medians_ : times_)[base] = run.GetAdjustedRealTime();
    }
  }
  double Time(const std::string& name) const {
    if (auto it = medians_.find(name); it != medians_.end()) return it->second;
    auto it = times_.find(name);
    return it == times_.end() ? 0.0 : it->second;
  }

 private:
  std::map<std::string, double> medians_, times_;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  const struct {
    const char* what;
    const char* bytes;
    const char* floor;
    double aimUs;
  } ratios[] = {
      {"both 2001 reports as file bytes", "BM_FileBytes2001", "BM_Floor2001", 10.0},
      {"2012 wind-glass + mullion as file bytes", "BM_FileBytes2012", "BM_Floor2012", 12.0},
  };
  for (const auto& r : ratios) {
    const double bytes = reporter.Time(r.bytes), floor = reporter.Time(r.floor);
    if (bytes <= 0.0 || floor <= 0.0) continue;
    std::printf("%s: %.2f us, floor %.2f us: %.2fx the floor (aim: at most 2.5x, and %.0f us)\n", r.what,
                bytes, floor, bytes / floor, r.aimUs);
  }
  return 0;
}
