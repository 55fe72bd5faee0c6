// norquill-calc batch: every window type of a project checked at once, the
// reports of each type in a folder of its own and one summary table.
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>
#include <thread>

#include "cli/args.h"
#include "cli/commands.h"
#include "core/report_writer.h"
#include "core/app_directory.h"
#include "export/word_export.h"
#include "project/batch.h"
#include "project/project_document.h"
#include "project/project_file.h"

namespace nq::cli {
namespace {

// "已校核 120/200 个窗型" on stderr, rewritten in place, while the batch runs.
class ProgressLine {
 public:
  ProgressLine(const std::atomic<std::size_t>& done, std::size_t total, bool show)
      : done_(done), total_(total) {
    if (!show || ::isatty(STDERR_FILENO) == 0) return;
    thread_ = std::jthread([this](std::stop_token stop) {
      while (!stop.stop_requested()) {
        Print();
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
      }
    });
  }
  ~ProgressLine() {
    if (!thread_.joinable()) return;
    thread_.request_stop();
    thread_.join();
    Print();
    std::fputs("\n", stderr);
  }

 private:
  void Print() const {
    std::fprintf(stderr, "\r已校核 %zu/%zu 个窗型", done_.load(), total_);
    std::fflush(stderr);
  }
  const std::atomic<std::size_t>& done_;
  std::size_t total_;
  std::jthread thread_;
};

}  // namespace

int RunBatchCommand(const std::vector<std::string>& argv) {
  if (argv.empty() || argv.front().rfind("--", 0) == 0) return UsageError("缺少项目文件");
  const std::string path = argv.front();
  const Result<ParsedArgs> parsed =
      ParseArgs({argv.begin() + 1, argv.end()}, {"out", "document"}, {"json", "all-derivations"});
  if (!parsed) return UsageError(parsed.error);
  const ParsedArgs& args = *parsed.value;
  if (!args.Get("out") || args.Get("out")->empty()) return UsageError("缺少选项 --out");
  const std::string out = *args.Get("out");
  const std::optional<std::string> document = args.Get("document");
  if (document && document->empty()) return UsageError("选项 --document 的取值为空");
  if (args.flags.count("all-derivations") && !document) return UsageError("选项 --all-derivations 须与 --document 同用");

  const Result<project::Project> opened = project::ReadProject(path);
  if (!opened) {
    std::cerr << "norquill-calc: " << opened.error << "\n";
    return kExitFailure;
  }
  const project::Project& proj = *opened.value;
  std::error_code ec;
  std::filesystem::create_directories(out, ec);
  if (ec || !std::filesystem::is_directory(out)) {
    std::cerr << "norquill-calc: 无法创建输出文件夹“" << out << "”\n";
    return kExitFailure;
  }

  // The batch streams: each type's report files are written and the type
  // dropped as soon as it is done; what is printed of it is gathered here in
  // project order (its --json object straight to standard output).
  const bool json = args.flags.count("json") > 0;
  std::vector<std::string> problems;
  bool jsonStarted = false;
  std::atomic<std::size_t> done{0};
  project::BatchOptions options;
  options.outDir = out;
  options.done = &done;
  options.keepTypes = false;
  options.json = json;
  options.onType = [&](const project::TypeOutcome& t, std::string_view typeJson) {
    if (t.check.refusal) problems.push_back(t.id + ": " + *t.check.refusal);
    if (!t.fileError.empty()) problems.push_back(t.id + ": " + t.fileError);
    if (json) {
      std::cout << (jsonStarted ? "," : "[") << typeJson;
      jsonStarted = true;
    }
  };
  project::BatchResult result;
  {
    // The progress line stays off the terminal the JSON goes to.
    ProgressLine progress(done, proj.types.size(), !(json && ::isatty(STDOUT_FILENO)));
    result = project::RunBatch(proj, options);
  }

  if (!result.folderError.empty()) {
    std::cerr << "norquill-calc: " << result.folderError << "\n";
    return kExitFailure;
  }

  for (const std::string& problem : problems) std::cerr << "norquill-calc: " << problem << "\n";
  const std::string& summary = result.summaryPath;
  bool fileFailed = result.AnyFileError();
  if (!result.summaryError.empty()) {
    std::cerr << "norquill-calc: " << result.summaryError << "\n";
    fileFailed = true;
  }

  if (document) {
    // The project's 计算书 of every type, as the desktop builds it.
    std::vector<project::TypeCheck> checks;
    checks.reserve(proj.types.size());
    for (const project::WindowType& type : proj.types) checks.push_back(project::CheckWindowType(type));
    project::ProjectDocumentOptions documentOptions;
    documentOptions.allDerivations = args.flags.count("all-derivations") > 0;
    const exportdoc::ReportDocument doc = project::ProjectDocument(proj, checks, {}, documentOptions);
    if (const Status written = exportdoc::WriteDocumentToFile(AppDirectory(), doc, *document); !written) {
      std::cerr << "norquill-calc: " << written.error << "\n";
      fileFailed = true;
    }
  }

  if (json) {
    std::cout << (jsonStarted ? "" : "[") << "]\n";
  } else {
    std::cout << "已校核 " << result.typesDone << " 个窗型";
    if (result.typesRefused > 0) std::cout << ",其中 " << result.typesRefused << " 个拒绝计算";
    std::cout << ";汇总表: " << summary << "\n";
  }
  std::cout.flush();
  if (fileFailed || !std::cout) return kExitFailure;
  return result.AnyRefused() ? kExitRefused : kExitOk;
}

}  // namespace nq::cli
