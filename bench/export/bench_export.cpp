// The 计算书 of a whole design (wind-glass report, a vertical and a
// horizontal member check with their records) built from the application
// directory and written as an .odt package, the way "输 出" and
// norquill-calc export do before the word processor starts. Aim: under
// 20 ms for both together.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "export/odf_document.h"
#include "export/word_export.h"
#include "tests/support/design_folder.h"

namespace {

// The application directory of the sample design, made once for the run.
class BenchFolder {
 public:
  BenchFolder() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "nq-bench-export-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) std::abort();
    dir_ = pattern;
    std::filesystem::create_directory(dir_ + "/Temp");
    nq::test::SaveSampleDesign(dir_ + "/Temp");
  }
  ~BenchFolder() {
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  const std::string& dir() const { return dir_; }

 private:
  std::string dir_;
};

BenchFolder& Folder() {
  static BenchFolder folder;
  return folder;
}

const nq::exportdoc::ProjectInfo kProject = {.name = "某住宅小区1#楼", .site = "北京", .client = "某公司",
                                  .designer = "张三", .checker = "李四", .approver = "王五",
                                  .date = "2026年12月1日"};

void BM_BuildDocument(benchmark::State& state) {
  for (auto _ : state) {
    const nq::Result<nq::exportdoc::ReportDocument> doc = nq::exportdoc::BuildAppDirDocument(Folder().dir(), kProject);
    if (!doc) {
      state.SkipWithError(doc.error.c_str());
      break;
    }
    benchmark::DoNotOptimize(doc.value->blocks.data());
  }
}
BENCHMARK(BM_BuildDocument)->Unit(benchmark::kMillisecond);

void BM_BuildAndWriteOdt(benchmark::State& state) {
  const std::string target = Folder().dir() + "/report.odt";
  for (auto _ : state) {
    const nq::Result<nq::exportdoc::ReportDocument> doc = nq::exportdoc::BuildAppDirDocument(Folder().dir(), kProject);
    const nq::Status written =
        doc ? nq::exportdoc::WriteOdfDocument(target, *doc.value, nq::exportdoc::OdfKind::kText)
            : nq::Status::Fail(doc);
    if (!written) {
      state.SkipWithError(written.error.c_str());
      break;
    }
  }
  state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(target));
}
BENCHMARK(BM_BuildAndWriteOdt)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
