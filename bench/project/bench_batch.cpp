// A project of 10,000 window types, each with the wind-load and glass check
// and both member checks. Aims: the checks (computed and rendered) under
// 1 s on one core; the whole batch with its 30,000 report files and the
// summary on every core; the project file (about 12 MB) read under 0.15 s
// and written under 0.1 s. bench/project/batch_bench.sh measures the
// batch and the import through norquill-calc on the disk: time, system
// calls and peak memory.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "project/batch.h"
#include "project/project_file.h"

namespace {

constexpr int kTypes = 10000;

const nq::SectionProfile kProfile = {"7",    "铝合金型材", "6063-T5 矩形管", "80×50×2.0",
                                   "70000", "85.5",      "45.06",         "11.26",
                                   "49.6", "4",          "6.79"};

// Types at heights of 3 to 102 m, glass sizes and member spans varied.
const nq::project::Project& TenThousandTypes() {
  static const nq::project::Project project = [] {
    nq::project::Project p;
    const char* terrains[] = {"A类", "B类", "C类", "D类"};
    const char* glasses[] = {"单片玻璃", "中空玻璃", "夹层玻璃"};
    for (int i = 0; i < kTypes; ++i) {
      nq::project::WindowType t;
      t.id = "C" + std::to_string(i + 1);
      t.design.wind.pressure = std::to_string(300 + i % 500);
      t.design.wind.terrain = terrains[i % 4];
      t.design.wind.shape = "1.5";
      t.design.wind.height = std::to_string(3 + i % 100);
      t.design.glass.category = glasses[i % 3];
      t.design.glass.width = std::to_string(600 + i % 1200);
      t.design.glass.height = std::to_string(900 + i % 1500);
      t.design.vertical = nq::calc::VerticalDesign{{std::to_string(600 + i % 900), "900", "2400"}, "", kProfile};
      t.design.horizontal = nq::calc::HorizontalDesign{{std::to_string(900 + i % 900), "2100", "900"}, "", kProfile};
      p.types.push_back(std::move(t));
    }
    return p;
  }();
  return project;
}

void BM_ChecksOnOneCore(benchmark::State& state) {
  const nq::project::Project& p = TenThousandTypes();
  for (auto _ : state) {
    for (const nq::project::WindowType& t : p.types) {
      nq::project::TypeCheck c = nq::project::CheckWindowType(t);
      benchmark::DoNotOptimize(c);
    }
  }
  state.SetItemsProcessed(state.iterations() * kTypes);
}
BENCHMARK(BM_ChecksOnOneCore)->Unit(benchmark::kMillisecond)->Iterations(3);

// The same project with every type drawn as a 12-pane window (a transom
// light of three panes over four columns, each split by a transom, one of
// them again by a mullion; the outline's width varied) and checked by its
// elevation by GB50009-2012: every bar and pane, then the governing
// pane's wind-glass check with its report lines. Aim: under 1 s on one core.
const nq::project::Project& TenThousandWindows() {
  static const nq::project::Project project = [] {
    nq::project::Project p = TenThousandTypes();
    for (std::size_t i = 0; i < p.types.size(); ++i) {
      nq::project::WindowType& t = p.types[i];
      t.design.edition = "2012";
      t.design.wind.shape = "-1.4";
      const int column = 900 + static_cast<int>(i % 300);
      const std::string c = std::to_string(column), third = std::to_string(column * 4 / 3);
      const std::string w = std::to_string(column * 4);
      const std::string light = std::to_string(column * 4 - 2 * (column * 4 / 3));
      const std::string text = w + "x2400 R600/1800(C" + third + "/" + third + "/" + light + "(G;G;G);C" + c + "/" +
                               c + "/" + c + "/" + c +
                               "(R900/900(G;G);R900/900(G;G);R900/900(G;G);R900/900(G;C" +
                               std::to_string(column / 2) + "/" + std::to_string(column - column / 2) + "(G;G))))";
      t.elevation = nq::calc::ReadElevationText(text).value.value();
    }
    return p;
  }();
  return project;
}

void BM_WindowsOnOneCore(benchmark::State& state) {
  const nq::project::Project& p = TenThousandWindows();
  for (auto _ : state) {
    for (const nq::project::WindowType& t : p.types) {
      nq::project::TypeCheck c = nq::project::CheckWindowType(t);
      if (c.refusal) {
        state.SkipWithError(c.refusal->c_str());
        return;
      }
      benchmark::DoNotOptimize(c);
    }
  }
  state.SetItemsProcessed(state.iterations() * kTypes);
}
BENCHMARK(BM_WindowsOnOneCore)->Unit(benchmark::kMillisecond)->Iterations(3);

// The project's file text read back into the project, and the project
// written as its text. Aims: under 0.15 s and 0.1 s.
void BM_ProjectRead(benchmark::State& state) {
  const std::string text = nq::project::ProjectText(TenThousandTypes());
  for (auto _ : state) {
    nq::Result<nq::project::Project> p = nq::project::ParseProject(text);
    if (!p) {
      state.SkipWithError(p.error.c_str());
      return;
    }
    benchmark::DoNotOptimize(p);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_ProjectRead)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_ProjectWrite(benchmark::State& state) {
  const nq::project::Project& p = TenThousandTypes();
  for (auto _ : state) {
    std::string text = nq::project::ProjectText(p);
    benchmark::DoNotOptimize(text);
  }
}
BENCHMARK(BM_ProjectWrite)->Unit(benchmark::kMillisecond)->Iterations(5);

// The batch with its files, into a folder under $TMPDIR (or /tmp).
void BM_BatchWithFiles(benchmark::State& state) {
  const nq::project::Project& p = TenThousandTypes();
  std::string folder = (std::filesystem::temp_directory_path() / "norquill-bench-XXXXXX").string();
  if (::mkdtemp(folder.data()) == nullptr) {
    state.SkipWithError("no temporary folder");
    return;
  }
  nq::project::BatchOptions options;
  options.outDir = folder;
  options.keepTypes = false;  // as norquill-calc batch runs it
  for (auto _ : state) {
    nq::project::BatchResult r = nq::project::RunBatch(p, options);
    benchmark::DoNotOptimize(r);
  }
  state.SetItemsProcessed(state.iterations() * kTypes);
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_BatchWithFiles)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
