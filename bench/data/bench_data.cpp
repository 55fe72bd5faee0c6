// The database layer on a profile table of 100,000 rows in a temporary
// wind.db: the member window's snapshot, the editor's cascade lookups and
// one add, modify and delete; where the windows are built, also the member
// window's grid, filled from the query and painted. Aims: the grid shown
// within 60 ms of the query, each lookup and each edit under 1 ms (every
// repetition of an edit on rows that are there).
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "data/database.h"

#ifdef NQ_BENCH_GRID
#include <QApplication>
#include <QElapsedTimer>

#include "ui/design_session.h"
#include "ui/member_form.h"
#endif

namespace {

constexpr int kRows = 100000;
constexpr int kCategories = 5;
constexpr int kSeriesPerCategory = 100;  // 200 codes in each series

// Texts shaped like those of a real library ("铝合金型材", "6063-T5 矩形管",
// "100×50×2.5"), so that the long series names cost what they cost.
std::string Category(int i) { return "型材类别" + std::to_string(i % kCategories); }
std::string Series(int i) {
  return "6063-T" + std::to_string((i / kCategories) % kSeriesPerCategory) + " 矩形管";
}
std::string Code(int i) {
  return std::to_string(40 + i % 160) + "×" + std::to_string(i / 160) + "×2.5";
}

// The temporary database, made once for the whole run.
class BenchDatabase {
 public:
  BenchDatabase() {
    std::string pattern = (std::filesystem::temp_directory_path() / "nq-bench-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) std::abort();
    dir_ = pattern;
    path_ = dir_ + "/wind.db";
    if (const nq::Status created = nq::db::EnsureDatabaseFile(path_); !created) Die(created.error);
    Fill();
    if (const nq::Status opened = nq::db::EnsureConnectionOpen(path_); !opened) Die(opened.error);
  }
  const std::string& path() const { return path_; }
  ~BenchDatabase() {
    nq::db::CloseConnection();
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }

 private:
  static void Die(const std::string& error) {
    std::fprintf(stderr, "bench_data: %s\n", error.c_str());
    std::exit(1);
  }
  void Fill() {
    sqlite3* db = nullptr;
    if (sqlite3_open(path_.c_str(), &db) != SQLITE_OK) Die("open");
    sqlite3_exec(db, "BEGIN; DELETE FROM xck;", nullptr, nullptr, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db,
                       "INSERT INTO xck (lb, xl, dh, E, fa, Ix, Wx, tau, t, Ss)"
                       " VALUES (?, ?, ?, '70000', '85.5', ?, '11.26', '49.6', '4', '6.79')",
                       -1, &st, nullptr);
    for (int i = 0; i < kRows; ++i) {
      std::string lb = Category(i), xl = Series(i), dh = Code(i), ix = std::to_string(i) + ".25";
      sqlite3_bind_text(st, 1, lb.c_str(), -1, SQLITE_TRANSIENT);
      sqlite3_bind_text(st, 2, xl.c_str(), -1, SQLITE_TRANSIENT);
      sqlite3_bind_text(st, 3, dh.c_str(), -1, SQLITE_TRANSIENT);
      sqlite3_bind_text(st, 4, ix.c_str(), -1, SQLITE_TRANSIENT);
      if (sqlite3_step(st) != SQLITE_DONE) Die(sqlite3_errmsg(db));
      sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    if (sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) Die("commit");
    sqlite3_close(db);
  }

  std::string dir_, path_;
};

BenchDatabase& Database() {
  static BenchDatabase db;
  return db;
}

template <class R>
void Check(benchmark::State& state, const R& r) {
  if (!r) state.SkipWithError(r.error.c_str());
}

void BM_SnapshotSelectAll(benchmark::State& state) {
  Database();
  size_t rows = 0;
  for (auto _ : state) {
    auto table = nq::db::SelectAllProfiles();
    Check(state, table);
    if (table) rows = table.value->rows.size();
    benchmark::DoNotOptimize(table);
  }
  state.counters["rows"] = static_cast<double>(rows);
}

// For comparison: SQLite alone stepping through the same rows and touching
// every cell, without turning cells into texts.
void BM_SnapshotSqliteStepsOnly(benchmark::State& state) {
  sqlite3* db = nullptr;
  sqlite3_open_v2(Database().path().c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX,
                  nullptr);
  sqlite3_exec(db, "PRAGMA cache_size = -32768", nullptr, nullptr, nullptr);
  for (auto _ : state) {
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "SELECT * FROM xck", -1, &st, nullptr);
    long types = 0;
    while (sqlite3_step(st) == SQLITE_ROW) {
      for (int c = 0; c < 11; ++c) types += sqlite3_value_type(sqlite3_column_value(st, c));
    }
    sqlite3_finalize(st);
    benchmark::DoNotOptimize(types);
  }
  sqlite3_close(db);
}

void BM_LookupCategories(benchmark::State& state) {
  Database();
  for (auto _ : state) {
    auto list = nq::db::DistinctCategories();
    Check(state, list);
    benchmark::DoNotOptimize(list);
  }
}

void BM_LookupSeries(benchmark::State& state) {
  Database();
  const std::string lb = Category(3);
  size_t n = 0;
  for (auto _ : state) {
    auto list = nq::db::DistinctSeries(lb);
    Check(state, list);
    if (list) n = list.value->size();
  }
  state.counters["values"] = static_cast<double>(n);
}

void BM_LookupCodes(benchmark::State& state) {
  Database();
  const std::string lb = Category(3), xl = Series(3);
  size_t n = 0;
  for (auto _ : state) {
    auto list = nq::db::DistinctCodes(lb, xl);
    Check(state, list);
    if (list) n = list.value->size();
  }
  state.counters["values"] = static_cast<double>(n);
}

void BM_LookupProfile(benchmark::State& state) {
  Database();
  const int i = kRows / 2 + 3;
  const std::string lb = Category(i), xl = Series(i), dh = Code(i);
  for (auto _ : state) {
    auto found = nq::db::FindProfile(lb, xl, dh);
    Check(state, found);
    if (found && !found.value->has_value()) state.SkipWithError("profile not found");
  }
}

nq::SectionProfile Fields(int i) {
  return {"", Category(i), Series(i), Code(i), "70000", "85.5", "45.06", "11.26", "49.6", "4",
          "6.79"};
}

void BM_EditAdd(benchmark::State& state) {
  Database();
  int i = kRows;
  for (auto _ : state) {
    const nq::Status added = nq::db::AddProfile(Fields(i++));
    if (!added) state.SkipWithError(added.error.c_str());
  }
}

void BM_EditModify(benchmark::State& state) {
  Database();
  int i = 0;
  for (auto _ : state) {
    const nq::Status modified = nq::db::ModifyProfile("777", Fields(i++));
    if (!modified) state.SkipWithError(modified.error.c_str());
  }
}

// Each delete takes a row still there: the next one down from the last row
// that any run of this benchmark deleted (repetitions go on from where the
// previous one stopped instead of deleting rows already gone).
void BM_EditDelete(benchmark::State& state) {
  Database();
  static int nextId = kRows;
  for (auto _ : state) {
    if (nextId <= 1000) {  // rows 1 to 1000 stay for the other benchmarks
      state.SkipWithError("no rows left to delete");
      break;
    }
    const nq::Status deleted = nq::db::DeleteProfile(std::to_string(nextId--));
    if (!deleted) {
      state.SkipWithError(deleted.error.c_str());
      break;
    }
  }
}

#ifdef NQ_BENCH_GRID
// The member window's grid: the query, the grid filled from it, and the
// window painted (offscreen). The counters split the time: "query_ms" is
// the query alone, "grid_ms" what the grid adds to it (aim: under 60).
void BM_MemberGridShown(benchmark::State& state) {
  Database();
  nq::ui::DesignSession session;
  nq::ui::MemberForm form(nullptr, session);
  form.resize(900, 600);
  form.show();
  QApplication::processEvents();
  QElapsedTimer timer;
  qint64 totalNs = 0;
  for (auto _ : state) {
    timer.start();
    form.RefreshProfiles();
    QApplication::processEvents();
    totalNs += timer.nsecsElapsed();
  }
  timer.start();
  constexpr int kQueries = 5;
  for (int i = 0; i < kQueries; ++i) benchmark::DoNotOptimize(nq::db::SelectAllProfiles());
  const double queryMs = static_cast<double>(timer.nsecsElapsed()) / kQueries / 1e6;
  const double totalMs = static_cast<double>(totalNs) / static_cast<double>(state.iterations()) / 1e6;
  state.counters["query_ms"] = queryMs;
  state.counters["grid_ms"] = totalMs - queryMs;
}
BENCHMARK(BM_MemberGridShown)->Unit(benchmark::kMillisecond)->Iterations(10);
#endif

BENCHMARK(BM_SnapshotSelectAll)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SnapshotSqliteStepsOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LookupCategories)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LookupSeries)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LookupCodes)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LookupProfile)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EditAdd)->Unit(benchmark::kMicrosecond)->Iterations(2000);
BENCHMARK(BM_EditModify)->Unit(benchmark::kMicrosecond)->Iterations(2000);
BENCHMARK(BM_EditDelete)->Unit(benchmark::kMicrosecond)->Iterations(2000);

}  // namespace

int main(int argc, char** argv) {
#ifdef NQ_BENCH_GRID
  // The windows without a display; text.ini and wind.db of a scratch folder.
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  const std::string scratch = (std::filesystem::temp_directory_path() / "nq-bench-grid").string();
  std::filesystem::create_directories(scratch);
  ::setenv("XDG_DATA_HOME", scratch.c_str(), 1);
  QApplication app(argc, argv);
#endif
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
