// norquill-calc project import-csv: a window schedule into a project file.
#include <chrono>
#include <filesystem>
#include <iostream>

#include "cli/args.h"
#include "cli/commands.h"
#include "cli/db_option.h"
#include "data/csv_file.h"
#include "project/project_file.h"
#include "project/project_lock.h"
#include "project/schedule_import.h"

namespace nq::cli {
namespace {

// How long an import waits for another one (or the desktop) to let the
// project go.
constexpr std::chrono::milliseconds kProjectLockWait{5000};

int ImportCsv(const std::vector<std::string>& argv) {
  if (argv.size() < 2 || argv[0].rfind("--", 0) == 0 || argv[1].rfind("--", 0) == 0) {
    return UsageError("project import-csv 需要项目文件和门窗表文件");
  }
  const std::string projectPath = argv[0];
  const std::string schedulePath = argv[1];
  const Result<ParsedArgs> parsed = ParseArgs({argv.begin() + 2, argv.end()}, {"db", "storeys", "edition"}, {});
  if (!parsed) return UsageError(parsed.error);
  const ParsedArgs& args = *parsed.value;
  if (const std::optional<std::string> edition = args.Get("edition"); edition && !calc::EditionOf(*edition)) {
    return UsageError("选项 --edition 只能取 2001、2012 或 55001: " + *edition);
  }

  // Read, merged and written back under the project's lock, so that a
  // second import (or the desktop) cannot change it in between.
  const Result<project::ProjectLock> lock = project::ProjectLock::Acquire(projectPath, kProjectLockWait);
  if (!lock) {
    std::cerr << "norquill-calc: " << lock.error << "\nnorquill-calc: 未导入任何窗型\n";
    return kExitFailure;
  }

  // An existing project must open; a new one is named after its file.
  project::Project proj;
  std::error_code ec;
  if (std::filesystem::exists(projectPath, ec)) {
    Result<project::Project> opened = project::ReadProject(projectPath);
    if (!opened) {
      std::cerr << "norquill-calc: " << opened.error << "\n";
      return kExitFailure;
    }
    proj = std::move(*opened.value);
  } else {
    proj.info.name = std::filesystem::path(projectPath).stem().string();
  }
  // The building's storeys and the edition of rows that name none, for
  // this project from now on.
  if (const std::optional<std::string> storeys = args.Get("storeys")) proj.info.storeys = *storeys;
  if (const std::optional<std::string> edition = args.Get("edition")) proj.edition = *edition;

  const Result<csv::CsvDocument> scheduleFile = csv::ReadCsvFile(schedulePath);
  if (!scheduleFile) {
    std::cerr << "norquill-calc: " << scheduleFile.error << "\n";
    return kExitFailure;
  }
  const csv::CsvDocument& schedule = *scheduleFile.value;

  // The database is opened only when a row asks it for a profile or a
  // region's pressure.
  bool databaseTried = false;
  std::string databaseError;
  auto opened = [&]() {
    if (!databaseTried) {
      databaseTried = true;
      if (const Status opened = OpenDatabaseFromArgs(args); !opened) databaseError = opened.error;
    }
    return databaseError.empty();
  };
  const project::ScheduleLookups database = project::DatabaseLookups();
  project::ScheduleLookups lookups;
  lookups.profileById = [&](std::string_view id) {
    if (!opened()) {
      return db::Result<std::optional<SectionProfile>>::Fail(ErrorKind::kDatabase, databaseError);
    }
    return database.profileById(id);
  };
  lookups.profileByCode = [&](std::string_view category, std::string_view series, std::string_view code) {
    if (!opened()) {
      return db::Result<std::optional<SectionProfile>>::Fail(ErrorKind::kDatabase, databaseError);
    }
    return database.profileByCode(category, series, code);
  };
  lookups.regionPressure = [&](std::string_view region) {
    if (!opened()) {
      return db::Result<std::optional<std::string>>::Fail(ErrorKind::kDatabase, databaseError);
    }
    return database.regionPressure(region);
  };

  project::ScheduleResult read = project::ReadSchedule(schedule, lookups, {proj.edition, proj.info.storeys});
  if (!read.databaseError.empty()) {
    std::cerr << "norquill-calc: " << read.databaseError << "\n";
    return kExitFailure;
  }
  if (!read.problems.empty()) {
    for (const project::ScheduleProblem& p : read.problems) {
      std::cerr << "norquill-calc: " << schedulePath << ": " << p.Text() << "\n";
    }
    std::cerr << "norquill-calc: 门窗表有 " << read.problems.size() << " 处错误,未导入任何窗型\n";
    return kExitRefused;
  }

  const std::size_t count = read.types.size();
  const int replaced = project::MergeTypes(proj, std::move(read.types));
  if (const Status written = project::WriteProject(projectPath, proj); !written) {
    std::cerr << "norquill-calc: " << written.error << "\n";
    return kExitFailure;
  }
  std::cout << "已导入 " << count << " 个窗型(新增 " << count - static_cast<std::size_t>(replaced)
            << " 个,更新 " << replaced << " 个)到“" << projectPath << "”\n";
  std::cout.flush();
  return std::cout ? kExitOk : kExitFailure;
}

}  // namespace

int RunProjectCommand(const std::vector<std::string>& argv) {
  if (argv.empty()) return UsageError("缺少 project 的子命令");
  if (argv.front() == "import-csv") return ImportCsv({argv.begin() + 1, argv.end()});
  return UsageError("未知的 project 子命令: " + argv.front());
}

}  // namespace nq::cli
