// Each report file and its record agree: the record holds the report's
// lines as the calculation typed them and the digest of the file's bytes;
// a record beside a report of other bytes (a run cut off between the two
// files) is ignored with a note and none of its verdicts is shown; the
// document of the reports in memory is the one of the saved folder.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "export/report_records.h"
#include "export/word_export.h"
#include "export_test_support.h"
#include "tests/support/design_folder.h"

namespace nq::test {
namespace {

// The document's blocks as comparable text: kind, level, text and the
// table's cells with their alarms.
std::vector<std::string> BlockTexts(const exportdoc::ReportDocument& doc) {
  std::vector<std::string> out;
  for (const exportdoc::DocumentBlock& b : doc.blocks) {
    std::string t = std::to_string(static_cast<int>(b.kind)) + "/" + std::to_string(b.level) + "/" +
                    b.text + "/" + b.label + "/" + std::to_string(b.section);
    for (const auto& row : b.rows) {
      for (const exportdoc::TableCell& c : row) t += "|" + c.text + (c.alarm ? "!" : "");
    }
    out.push_back(std::move(t));
  }
  return out;
}

// The rows of the summary table (without its header), empty without one.
std::vector<std::vector<exportdoc::TableCell>> SummaryRowsOf(const exportdoc::ReportDocument& doc) {
  for (const exportdoc::DocumentBlock& b : doc.blocks) {
    if (b.kind == exportdoc::BlockKind::kTable) return {b.rows.begin() + 1, b.rows.end()};
  }
  return {};
}

std::vector<std::string> Paragraphs(const exportdoc::ReportDocument& doc, int section) {
  std::vector<std::string> out;
  for (const exportdoc::DocumentBlock& b : doc.blocks) {
    if (b.section == section && b.kind != exportdoc::BlockKind::kImage) out.push_back(Unbroken(b.text));
  }
  return out;
}

bool HasParagraph(const exportdoc::ReportDocument& doc, const std::string& text) {
  for (const exportdoc::DocumentBlock& b : doc.blocks) {
    if (b.section < 0 && Unbroken(b.text) == text) return true;
  }
  return false;
}

class ReportRecordsTest : public AppDirTest {
 protected:
  exportdoc::ReportDocument Build(std::vector<std::string>* warnings = nullptr) {
    Result<exportdoc::ReportDocument> doc = exportdoc::BuildAppDirDocument(appdir_, {}, warnings);
    EXPECT_TRUE(doc) << doc.error;
    return doc ? std::move(*doc.value) : exportdoc::ReportDocument{};
  }
  // A run's report saved in a folder of its own, its file then put over
  // this folder's: what a run cut off before its record leaves.
  void PutReportOnly(const std::string& file, const std::function<void(const std::string&)>& save) {
    const std::string other = appdir_ + "/other";
    fs::create_directories(other);
    save(other);
    fs::copy_file(other + "/" + file, TempDir() + "/" + file, fs::copy_options::overwrite_existing);
  }
};

// What the record holds is what the file holds: the same lines, their
// kinds and stated checks as the calculation returned them, the digest of
// the exact bytes.
TEST_F(ReportRecordsTest, RecordHoldsTheReportsLinesAndDigest) {
  const SampleDesign d = SaveSampleDesign(TempDir());
  const std::optional<exportdoc::WindRecord> wind = exportdoc::ReadWindRecord(TempDir());
  ASSERT_TRUE(wind && wind->report);
  const std::string fy = ReadFile(TempDir() + "/fy.qvr");
  EXPECT_EQ(*wind->report, exportdoc::DigestOf(fy));
  EXPECT_EQ(wind->report->size, fy.size());
  EXPECT_EQ(wind->lines, d.wind.lines);
  EXPECT_EQ(calc::LineTexts(wind->lines), exportdoc::SplitReportText(fy));
  for (const auto& [kind, report] : {std::pair{calc::MemberKind::Vertical, &d.vertical},
                                     std::pair{calc::MemberKind::Horizontal, &d.horizontal}}) {
    const std::optional<exportdoc::MemberRecord> member = exportdoc::ReadMemberRecord(TempDir(), kind);
    ASSERT_TRUE(member && member->report);
    const std::string gj = ReadFile(TempDir() + "/" + exportdoc::MemberKindReportName(kind));
    EXPECT_EQ(*member->report, exportdoc::DigestOf(gj));
    EXPECT_EQ(member->lines, report->lines);
  }
  // A digest tells one changed byte, and the same bytes of another length.
  EXPECT_NE(exportdoc::DigestOf("ab"), exportdoc::DigestOf("ac"));
  EXPECT_NE(exportdoc::DigestOf(std::string("a\0", 2)), exportdoc::DigestOf("a"));
}

// The wind-glass run cut off between fy.qvr and fy.json: the new report
// (its glass fails) beside the old record (it passed). The document shows
// the new report's text, no summary row of the old record, no member
// check tied to the old run, and says why; so does the warning.
TEST_F(ReportRecordsTest, WindRecordOfAnotherReportIsIgnored) {
  SaveSampleDesign(TempDir());
  const calc::WindGlassReport failing = SampleWindGlass("1500");
  ASSERT_FALSE(calc::AllChecksPass(failing.checks));
  PutReportOnly("fy.qvr", [&](const std::string& dir) { ASSERT_TRUE(exportdoc::SaveWindGlassRun(dir, failing)); });

  std::vector<std::string> warnings;
  const exportdoc::ReportDocument doc = Build(&warnings);
  const std::string note = "计算记录 fy.json 与计算书文件 fy.qvr 不符,已忽略该记录,汇总表中没有这份计算书的校核结果";
  EXPECT_EQ(warnings, std::vector<std::string>{note});
  EXPECT_TRUE(HasParagraph(doc, note));
  EXPECT_EQ(Paragraphs(doc, 0), AsInDocument({calc::LineTexts(failing.lines)}, true));
  EXPECT_TRUE(SummaryRowsOf(doc).empty());
  ASSERT_EQ(doc.sections.size(), 1u);  // the member checks followed the old run
  EXPECT_TRUE(HasParagraph(doc, "竖向杆件的校核早于本次风荷载计算,未列入计算书"));
  // The member window says the same.
  const exportdoc::MemberInclusion inclusion = exportdoc::IncludedMemberChecks(TempDir());
  EXPECT_TRUE(inclusion.windMismatch);
  EXPECT_TRUE(inclusion.current.empty());
}

// A member run cut off between gj-vertical.qvr and gj-vertical.json: that
// check is left out with a note; the other one stays.
TEST_F(ReportRecordsTest, MemberRecordOfAnotherReportIsIgnored) {
  const SampleDesign d = SaveSampleDesign(TempDir());
  const calc::MemberReport other = SampleMember(calc::MemberKind::Vertical, 3.0f);
  ASSERT_NE(other.checks[0].value, d.vertical.checks[0].value);
  PutReportOnly("gj-vertical.qvr", [&](const std::string& dir) {
    ASSERT_TRUE(exportdoc::SaveMemberRun(dir, calc::MemberKind::Vertical, other));
  });
  std::vector<std::string> warnings;
  const exportdoc::ReportDocument doc = Build(&warnings);
  const std::string note = "竖向杆件的计算记录 gj-vertical.json 与计算书文件 gj-vertical.qvr 不符,已忽略该记录,未列入计算书";
  EXPECT_EQ(warnings, std::vector<std::string>{note});
  EXPECT_TRUE(HasParagraph(doc, note));
  ASSERT_EQ(doc.sections.size(), 2u);
  EXPECT_EQ(doc.sections[1].name, "gj-horizontal");
  for (const auto& row : SummaryRowsOf(doc)) EXPECT_EQ(row[0].text.find("竖向"), std::string::npos) << row[0].text;
}

// A record of an earlier version (no digest, no lines) still gives its
// checks with the report's text.
TEST_F(ReportRecordsTest, RecordWithoutDigestTakesTheReportsText) {
  const SampleDesign d = SaveSampleDesign(TempDir());
  WriteFile(TempDir() + "/fy.json", "{\"stamp\": \"1\", \"designWk\": 1.084, \"edition\": \"2001\", "
                                    "\"checks\": [{\"name\": \"glass-strength\", \"value\": 22.873, "
                                    "\"limit\": 28, \"ratio\": 0.8169, \"ok\": true, \"pane\": 1}]}");
  std::vector<std::string> warnings;
  const exportdoc::ReportDocument doc = Build(&warnings);
  EXPECT_TRUE(warnings.empty());
  EXPECT_EQ(Paragraphs(doc, 0), AsInDocument({calc::LineTexts(d.wind.lines)}, true));
  ASSERT_EQ(SummaryRowsOf(doc).size(), 1u);
  EXPECT_EQ(SummaryRowsOf(doc)[0][4].text, "满足");
}

// The desktop's document of the reports in memory is the one the folder
// they were saved to gives, with the current and the stale checks alike.
TEST_F(ReportRecordsTest, DocumentInMemoryIsTheSavedFoldersDocument) {
  const SampleDesign d = SaveSampleDesign(TempDir());
  exportdoc::DesignReports reports{&d.wind, &d.vertical, &d.horizontal, {}};
  reports.inclusion.current = {calc::MemberKind::Vertical, calc::MemberKind::Horizontal};
  EXPECT_EQ(BlockTexts(exportdoc::BuildDesignDocument(reports, {})), BlockTexts(Build()));

  // A new wind-glass run: both member checks are stale.
  const calc::WindGlassReport failing = SampleWindGlass("1500");
  ASSERT_TRUE(exportdoc::SaveWindGlassRun(TempDir(), failing));
  exportdoc::DesignReports after{&failing, nullptr, nullptr, {}};
  after.inclusion.stale = {calc::MemberKind::Vertical, calc::MemberKind::Horizontal};
  EXPECT_EQ(BlockTexts(exportdoc::BuildDesignDocument(after, {})), BlockTexts(Build()));
}

// kill -9 at any moment of a run of saves (the report, then its record)
// never leaves a report and a record that disagree unseen: either the
// record matches the file (and its verdicts are the file's), or it is
// ignored with a note and the document has no verdict of it.
TEST_F(ReportRecordsTest, KilledSavesLeaveReportAndRecordAgreeing) {
  const calc::WindGlassReport designs[] = {SampleWindGlass("450"), SampleWindGlass("1500")};
  const calc::MemberReport members[] = {SampleMember(calc::MemberKind::Vertical, 1.084f),
                                        SampleMember(calc::MemberKind::Vertical, 0.3f)};
  ASSERT_NE(calc::AllChecksPass(members[0].checks), calc::AllChecksPass(members[1].checks));
  // A folder with records from the start (one without is read as text).
  ASSERT_TRUE(exportdoc::SaveWindGlassRun(TempDir(), designs[0]));
  ASSERT_TRUE(exportdoc::SaveMemberRun(TempDir(), calc::MemberKind::Vertical, members[0]));
  for (int trial = 0; trial < 24; ++trial) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      for (int i = 0;; ++i) {
        // The child is killed somewhere in here; a failed save is one more
        // state the parent must find consistent.
        (void)exportdoc::SaveWindGlassRun(TempDir(), designs[i % 2]);
        (void)exportdoc::SaveMemberRun(TempDir(), calc::MemberKind::Vertical, members[(i / 2) % 2]);
      }
    }
    ::usleep(static_cast<useconds_t>(2000 + 1700 * trial));
    ::kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);

    const Result<exportdoc::TempFolderReports> read = exportdoc::ReadTempFolderReports(TempDir());
    ASSERT_TRUE(read) << read.error;
    const exportdoc::TempFolderReports& r = *read.value;
    const std::vector<std::string> fy = exportdoc::SplitReportText(ReadFile(TempDir() + "/fy.qvr"));
    EXPECT_EQ(calc::LineTexts(r.wind.lines), fy) << trial;
    if (r.wind.hasRecord) {
      // The file is one of the two designs, and the checks are its own.
      const calc::WindGlassReport& saved =
          calc::LineTexts(designs[0].lines) == fy ? designs[0] : designs[1];
      EXPECT_EQ(calc::LineTexts(saved.lines), fy) << trial;
      EXPECT_EQ(r.wind.checks.size(), saved.checks.size()) << trial;
      for (std::size_t i = 0; i < saved.checks.size() && i < r.wind.checks.size(); ++i) {
        EXPECT_EQ(r.wind.checks[i].ok, saved.checks[i].ok) << trial;
      }
    } else {
      EXPECT_TRUE(r.inclusion.windMismatch) << trial;
      EXPECT_TRUE(r.members.empty()) << trial;
    }
    for (const auto& m : r.members) {
      const std::string path = TempDir() + "/" + m.name + ".qvr";
      EXPECT_EQ(calc::LineTexts(m.report.lines), exportdoc::SplitReportText(ReadFile(path))) << trial;
      const bool first = calc::LineTexts(members[0].lines) == calc::LineTexts(m.report.lines);
      const calc::MemberReport& saved = first ? members[0] : members[1];
      EXPECT_EQ(calc::LineTexts(saved.lines), calc::LineTexts(m.report.lines)) << trial;
      ASSERT_EQ(m.report.checks.size(), saved.checks.size()) << trial;
      for (std::size_t i = 0; i < saved.checks.size(); ++i) {
        EXPECT_EQ(m.report.checks[i].ok, saved.checks[i].ok) << trial;
      }
    }
  }
}

}  // namespace
}  // namespace nq::test
