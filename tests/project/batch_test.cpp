// The batch: a refused type does not stop the others, ids that cannot name
// a folder are refused, the folder holds exactly the reports of this run,
// and a cancel leaves the types not yet started out.
#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <thread>

#include "core/report_writer.h"
#include "project/batch.h"
#include "project/project_lock.h"
#include "tests/project/project_test_support.h"
#include "tests/support/files.h"

namespace nq::project {
namespace {

namespace fs = std::filesystem;

// Seven types go through one run, each bad one refused for a different reason, so every result
// must keep its own index. The good C1 at index 0 has to come out computed although its neighbours
// are refused.
TEST(Batch, ARefusedTypeDoesNotStopTheOthers) {
  Project p;
  p.types = {test::SampleType("C1"), test::SampleType("C2"), test::SampleType("C3"),
             test::SampleType("C1"), test::SampleType("../up"), test::SampleType("C4"),
             test::SampleType("C5")};
  p.types[1].design.wind.height = "0";
  p.types[6].design.edition = "2012";
  p.types[6].design.wind.height = "1OO";  // letter O: read as 1 m before
  p.types[2].design.horizontal->dims.hsk = "abc";
  p.types[5].design.edition = "1998";
  // One worker and then four must give the same results in the same places, so the order in which
  // threads finish may not show.
  for (unsigned threads : {1u, 4u}) {
    SCOPED_TRACE(threads);
    BatchOptions options;
    options.threads = threads;
    const BatchResult r = RunBatch(p, options);
    ASSERT_EQ(r.types.size(), 7u);
    EXPECT_TRUE(r.AnyRefused());
    EXPECT_FALSE(r.AnyFileError());
    EXPECT_FALSE(r.types[0].check.refusal);
    // value_or("") turns a missing refusal into a plain text mismatch instead of reading an empty
    // optional.
    EXPECT_EQ(r.types[1].check.refusal.value_or(""),
              "参数设定与玻璃校核:“计算处标高”必须大于0,请重新输入!");
    EXPECT_EQ(r.types[2].check.refusal.value_or(""), "横向杆件:“横向Hsk”不是有效的数字,请重新输入!");
    EXPECT_EQ(r.types[2].check.refusedField, "横向Hsk");
    // This compares addresses: refusedMember must point at the shared kHorizontalNames itself, not
    // at a copy with equal text.
    EXPECT_EQ(r.types[2].check.refusedMember, &kHorizontalNames);
    // Of two equal ids only the later is refused; the C1 at index 0 keeps its result, as checked
    // above.
    EXPECT_EQ(r.types[3].check.refusal.value_or(""), "编号: 与前面的窗型重复");
    EXPECT_EQ(r.types[4].check.refusal.value_or(""), "编号: 编号不能含有“/”或“\\”");
    EXPECT_EQ(r.types[5].check.refusal.value_or(""), "规范版本:“1998”无法识别,请填写 2001、2012 或 55001");
    EXPECT_EQ(r.types[6].check.refusal.value_or(""),
              "参数设定与玻璃校核:“计算处标高”不是有效的数字,请重新输入!");
    // Without an output folder the report lines stay with the results.
    EXPECT_FALSE(r.types[0].check.windGlass.lines.empty());
    ASSERT_TRUE(r.types[0].check.vertical);
    EXPECT_EQ(r.types[0].check.vertical->checks.size(), 4u);
  }
}

// Three runs share one folder. The first fills it, the second has fewer reports to write, and the
// third meets a leftover temporary file.
TEST(Batch, TheFolderHoldsExactlyTheReportsOfThisRun) {
  test::TempDir dir("batch");
  Project p;
  p.types = {test::SampleType("C1"), test::SampleType("C2")};
  BatchOptions options;
  options.outDir = dir.path();
  RunBatch(p, options);
  for (const char* f : {"C1/fy.qvr", "C1/gj-vertical.qvr", "C1/gj-horizontal.qvr", "C2/fy.qvr"}) {
    EXPECT_TRUE(fs::exists(dir.File(f))) << f;
  }
  // These bytes are the baseline for both later runs. Dropping the transom does not touch the
  // glass inputs, so C1/fy.qvr must come out identical each time.
  const std::string before = test::ReadBytes(dir.File("C1/fy.qvr"));

  // C1 loses its transom, C2 is refused: their old reports go; a file of
  // the user's in the folder stays.
  test::WriteBytes(dir.File("C2/notes.txt"), "mine");
  p.types[0].design.horizontal.reset();
  p.types[1].design.glass.width = "-1";
  const BatchResult r = RunBatch(p, options);
  EXPECT_TRUE(r.types[0].check.windGlass.lines.empty());  // written, then dropped
  EXPECT_EQ(test::ReadBytes(dir.File("C1/fy.qvr")), before);
  EXPECT_TRUE(fs::exists(dir.File("C1/gj-vertical.qvr")));
  EXPECT_FALSE(fs::exists(dir.File("C1/gj-horizontal.qvr")));
  EXPECT_FALSE(fs::exists(dir.File("C2/fy.qvr")));
  EXPECT_FALSE(fs::exists(dir.File("C2/gj-vertical.qvr")));
  EXPECT_EQ(test::ReadBytes(dir.File("C2/notes.txt")), "mine");

  // A temporary file that a killed run left beside a report goes (its
  // process, number 2^22 + 1, cannot be running), the user's file stays.
  test::WriteBytes(dir.File("C1/fy.qvr.tmp4194305-7"), "half a report");
  RunBatch(p, options);
  EXPECT_FALSE(fs::exists(dir.File("C1/fy.qvr.tmp4194305-7")));
  EXPECT_EQ(test::ReadBytes(dir.File("C1/fy.qvr")), before);
  EXPECT_EQ(test::ReadBytes(dir.File("C2/notes.txt")), "mine");
}

TEST(Batch, AReportThatCannotBeWrittenIsAFileError) {
  test::TempDir dir("batch");
  // A plain file named C1 makes it impossible to create a folder of that name, so the write fails
  // whatever rights the test runs with.
  test::WriteBytes(dir.File("C1"), "a file where the folder goes");
  Project p;
  p.types = {test::SampleType("C1"), test::SampleType("C2")};
  BatchOptions options;
  options.outDir = dir.path();
  const BatchResult r = RunBatch(p, options);
  EXPECT_TRUE(r.AnyFileError());
  EXPECT_NE(r.types[0].fileError.find("C1/fy.qvr"), std::string::npos) << r.types[0].fileError;
  // An empty fileError means the reports were written; C2 must get there although C1 failed in the
  // same run.
  EXPECT_TRUE(r.types[1].fileError.empty());
  EXPECT_TRUE(fs::exists(dir.File("C2/fy.qvr")));
}

TEST(Batch, ASecondBatchIntoTheFolderIsRefusedAndChangesNothing) {
  test::TempDir dir("batch");
  Project p;
  p.types = {test::SampleType("C1")};
  BatchOptions options;
  options.outDir = dir.path();
  const BatchResult first = RunBatch(p, options);
  ASSERT_TRUE(first.folderError.empty()) << first.folderError;
  const std::string summary = test::ReadBytes(dir.File("summary.csv"));
  const std::string report = test::ReadBytes(dir.File("C1/fy.qvr"));
  // No lock file is left once a batch is done.
  EXPECT_FALSE(fs::exists(dir.File(kBatchLockFile)));

  // The test takes the output folder's lock itself, in its own process, which is why the refusal
  // expected below names getpid().
  Result<ProjectLock> running = ProjectLock::AcquireOutputFolder(dir.path());
  ASSERT_TRUE(running) << running.error;
  // The new height gives the unchanged bytes below their meaning: had the second batch written
  // anything, the report would differ. The third run proves that, since its report must not equal
  // the old one.
  p.types[0].design.wind.height = "60";
  const BatchResult second = RunBatch(p, options);
  EXPECT_EQ(second.folderError, "输出文件夹“" + dir.path() + "”正由另一次批量校核(进程 " +
                                    std::to_string(::getpid()) + ")使用,请等它结束后再试");
  // The folder is refused as a whole, through folderError, so there is no result for the single
  // type either.
  EXPECT_TRUE(second.types.empty());
  EXPECT_EQ(test::ReadBytes(dir.File("summary.csv")), summary);
  EXPECT_EQ(test::ReadBytes(dir.File("C1/fy.qvr")), report);

  // The lock is given up explicitly because running stays in scope until the test ends and would
  // otherwise still hold the folder for the third run.
  running.value->Release();
  const BatchResult third = RunBatch(p, options);
  EXPECT_TRUE(third.folderError.empty()) << third.folderError;
  EXPECT_NE(test::ReadBytes(dir.File("C1/fy.qvr")), report);
}

TEST(Batch, TheOldSummaryIsGoneBeforeTheFirstReportAndTheNewOneComesLast) {
  test::TempDir dir("batch");
  Project p;
  // A hundred types on two threads keep the second run going long enough for the watcher to look
  // at the folder many times.
  for (int i = 0; i < 100; ++i) p.types.push_back(test::SampleType("C" + std::to_string(i)));
  BatchOptions options;
  options.outDir = dir.path();
  options.threads = 2;
  RunBatch(p, options);
  ASSERT_TRUE(fs::exists(dir.File("summary.csv")));

  // While the second run writes its reports (a kill -9 could stop it at any
  // of them), no summary stands beside them: the old one described the
  // first run's files.
  std::atomic<std::size_t> done{0};
  // The batch counts finished types through this pointer, so the counter must outlive the run. It
  // is set only for the second run and therefore starts from 0 there.
  options.done = &done;
  p.types[0].design.wind.height = "60";
  std::atomic<bool> oldSummarySeen{false};
  // The loop ends only when done reaches the number of types, so it relies on the batch counting
  // every type, refused ones included.
  std::jthread watcher([&] {
    for (;;) {
      // A summary seen after a first report was written (before) and before
      // the last one (after) is the old one: the new one comes after them.
      const std::size_t before = done.load();
      const bool summary = fs::exists(dir.File("summary.csv"));
      const std::size_t after = done.load();
      // With 100 types, before = 3 and after = 5 make a summary seen in between the old one. With
      // before = 99 and after = 100 the sighting is dropped, as the new summary may already be
      // there.
      if (summary && before > 0 && after < p.types.size()) oldSummarySeen = true;
      if (after == p.types.size()) return;
      std::this_thread::yield();
    }
  });
  const BatchResult r = RunBatch(p, options);
  // Joining first makes sure the watcher's last look is counted before oldSummarySeen is read.
  watcher.join();
  EXPECT_FALSE(oldSummarySeen.load());
  EXPECT_EQ(r.summaryPath, dir.File("summary.csv"));
  EXPECT_TRUE(r.summaryError.empty()) << r.summaryError;
  EXPECT_EQ(test::ReadBytes(dir.File("summary.csv")), SummaryCsv(r));
}

// Three kinds of link are tried: a linked folder for a good type (M1), a linked folder for a
// refused type (M2), and a real folder with one linked report (C1). C2 has no link and must be
// written as usual.
TEST(Batch, NothingIsWrittenOrRemovedThroughALinkInTheOutputFolder) {
  test::TempDir dir("batch");
  test::TempDir elsewhere("elsewhere");
  fs::create_directory(dir.File("out"));
  test::WriteBytes(elsewhere.File("fy.qvr"), "someone else's report");
  test::WriteBytes(elsewhere.File("gj-vertical.qvr"), "another one");
  test::WriteBytes(elsewhere.File("own.qvr"), "a report of the user's");
  fs::create_symlink(elsewhere.path(), dir.File("out/M1"));
  fs::create_symlink(elsewhere.path(), dir.File("out/M2"));
  fs::create_directory(dir.File("out/C1"));
  fs::create_symlink(elsewhere.File("own.qvr"), dir.File("out/C1/gj-horizontal.qvr"));

  Project p;
  p.types = {test::SampleType("M1"), test::SampleType("M2"), test::SampleType("C1"), test::SampleType("C2")};
  p.types[1].design.glass.width = "-1";  // a refused type removes its old reports
  BatchOptions options;
  options.outDir = dir.File("out");
  const BatchResult r = RunBatch(p, options);
  ASSERT_EQ(r.types.size(), 4u);
  EXPECT_EQ(r.types[0].check.refusal.value_or(""),
            "编号: 输出文件夹中的“M1”是符号链接,批量校核不经它写入或删除文件");
  EXPECT_EQ(r.types[0].check.refusedField, "编号");
  // M2 also has a bad glass width, yet the refusal names the link: that finding takes precedence
  // over the input error.
  EXPECT_EQ(r.types[1].check.refusal.value_or(""),
            "编号: 输出文件夹中的“M2”是符号链接,批量校核不经它写入或删除文件");
  EXPECT_EQ(r.types[2].check.refusal.value_or(""),
            "编号: 输出文件夹中的“C1/gj-horizontal.qvr”是符号链接,批量校核不经它写入或删除文件");
  EXPECT_FALSE(r.types[3].check.refusal);
  EXPECT_EQ(test::ReadBytes(elsewhere.File("fy.qvr")), "someone else's report");
  EXPECT_EQ(test::ReadBytes(elsewhere.File("gj-vertical.qvr")), "another one");
  EXPECT_EQ(test::ReadBytes(elsewhere.File("own.qvr")), "a report of the user's");
  // is_symlink looks at the link itself, whereas exists would follow it; the link must still
  // stand, not just its target.
  EXPECT_TRUE(fs::is_symlink(dir.File("out/C1/gj-horizontal.qvr")));
  // One linked report name holds back the whole type, so not even the glass report, whose own path
  // is free, is written.
  EXPECT_FALSE(fs::exists(dir.File("out/C1/fy.qvr")));
  EXPECT_TRUE(fs::exists(dir.File("out/C2/fy.qvr")));
}

TEST(Batch, ACancelLeavesTheTypesNotYetStartedOut) {
  Project p;
  for (int i = 0; i < 50; ++i) p.types.push_back(test::SampleType("C" + std::to_string(i)));
  // The flag is set before the run starts, so the outcome does not depend on timing: no type is
  // begun, and both the results and the count stay empty.
  std::atomic<bool> cancel{true};
  std::atomic<std::size_t> done{0};
  BatchOptions options;
  options.cancel = &cancel;
  options.done = &done;
  const BatchResult r = RunBatch(p, options);
  EXPECT_TRUE(r.cancelled);
  EXPECT_TRUE(r.types.empty());
  EXPECT_EQ(done.load(), 0u);

  // The options hold pointers to the flag and the counter, so clearing the flag is enough to reuse
  // them. The counter is still 0, hence exactly 50 afterwards.
  cancel = false;
  const BatchResult all = RunBatch(p, options);
  EXPECT_FALSE(all.cancelled);
  EXPECT_EQ(all.types.size(), 50u);
  EXPECT_EQ(done.load(), 50u);
}

TEST(Batch, AStreamedBatchHandsOnEveryTypeInProjectOrderAndKeepsOnlyTheSummary) {
  Project p;
  for (int i = 0; i < 60; ++i) {
    p.types.push_back(test::SampleType("C" + std::to_string(i)));
    // This hits i = 3, 10, 17, 24, 31, 38, 45, 52 and 59, the nine refusals expected in
    // typesRefused below.
    if (i % 7 == 3) p.types.back().design.wind.height = "0";
    if (i % 5 == 1) p.types.back().design.vertical.reset();
    if (i % 4 == 2) p.types.back().design.edition = "2012";
  }
  test::TempDir kept("kept"), streamed("streamed");
  BatchOptions options;
  options.threads = 4;
  options.outDir = kept.path();
  const BatchResult all = RunBatch(p, options);
  ASSERT_EQ(all.types.size(), p.types.size());

  std::vector<std::string> ids;
  std::string json = "[";
  options.outDir = streamed.path();
  options.keepTypes = false;
  options.json = true;
  // The callback appends to a plain vector and string without a lock, so it relies on being called
  // for one type at a time, in project order, even with four workers.
  options.onType = [&](const TypeOutcome& t, std::string_view typeJson) {
    ids.push_back(t.id);
    // At the first type json holds only "[", size 1, so no comma is put in front; each later type
    // gets one.
    json += (json.size() > 1 ? "," : "") + std::string(typeJson);
  };
  const BatchResult r = RunBatch(p, options);
  EXPECT_TRUE(r.types.empty());
  EXPECT_EQ(r.typesDone, p.types.size());
  EXPECT_EQ(r.typesRefused, 9u);
  EXPECT_EQ(r.typesWithFileError, 0u);
  EXPECT_FALSE(r.cancelled);
  ASSERT_EQ(ids.size(), p.types.size());
  for (std::size_t i = 0; i < ids.size(); ++i) EXPECT_EQ(ids[i], p.types[i].id);
  EXPECT_EQ(json + "]", BatchJson(all));
  // r has kept no types, so its summary must come from what the batch gathered along the way, and
  // still match the one built from full results.
  EXPECT_EQ(SummaryCsv(r), SummaryCsv(all));
  EXPECT_EQ(test::ReadBytes(streamed.File("summary.csv")), test::ReadBytes(kept.File("summary.csv")));
  for (const char* f : {"C0/fy.qvr", "C0/gj-vertical.qvr", "C2/gj-horizontal.qvr"}) {
    EXPECT_EQ(test::ReadBytes(streamed.File(f)), test::ReadBytes(kept.File(f))) << f;
  }
}

TEST(Batch, SummaryHasAColumnGroupPerCheckAndARowPerType) {
  Project p;
  p.types = {test::SampleType("C1"), test::SampleType("C2")};
  p.types[1].name = "名称,带逗号";
  p.types[1].design.vertical.reset();
  p.types[1].design.wind.shape = "x";
  const std::string csv = SummaryCsv(RunBatch(p, {}));
  // rfind with position 0 tests for a prefix: the text must open with the UTF-8 byte order mark,
  // by which spreadsheet programs recognise the encoding.
  ASSERT_EQ(csv.rfind("\xEF\xBB\xBF", 0), 0u);
  const std::size_t headerEnd = csv.find("\r\n");
  // The mark takes 3 bytes, and headerEnd counts from the start of the text, so 3 is taken off the
  // length too.
  const std::string header = csv.substr(3, headerEnd - 3);
  EXPECT_EQ(header.rfind("编号,名称,数量,Wk(kN/m^2),玻璃强度计算值,玻璃强度限值,玻璃强度比值,玻璃强度结论,"
                         "竖向杆件强度计算值,",
                         0),
            0u)
      << header;
  EXPECT_NE(header.find(",横向杆件挠度与长度比结论,说明"), std::string::npos) << header;
  // 4 + 9 checks × 4 + 1 columns.
  EXPECT_EQ(std::count(header.begin(), header.end(), ','), 4 + 9 * 4);
  EXPECT_NE(csv.find("\r\nC1,推拉窗 C1,12,1.421,"), std::string::npos) << csv;
  // The comma in the name forces quotes around that cell, and the refused type leaves its Wk cell
  // empty, which gives the two commas after 12.
  EXPECT_NE(csv.find("\r\nC2,\"名称,带逗号\",12,,"), std::string::npos) << csv;
  EXPECT_NE(csv.find(",\"拒绝计算:参数设定与玻璃校核:“体型系数”不是有效的数字,请重新输入!\"\r\n"),
            std::string::npos);
}

}  // namespace
}  // namespace nq::project
