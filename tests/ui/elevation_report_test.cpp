// The project's 计算书 of a type checked by its elevation, as the desktop
// exports it with 计算书列出全部杆件和玻璃的计算过程 ticked, read back: the ODT
// package (the drawing stored in it and placed by content.xml, the table's
// cells of every bar and pane, the heading of every derivation) and the
// PDF (pdftotext: the table's cells and the derivations' lines; pdfimages:
// the drawing). NQ_KEEP_DOCUMENTS=DIR keeps the files.
#include <QAction>
#include <QtTest>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "calc/elevation.h"
#include "project/batch.h"
#include "project/project_document.h"
#include "project/project_file.h"
#include "tests/project/project_test_support.h"
#include "tests/support/pdf_check.h"
#include "ui/main_form.h"
#include "ui/project_session.h"
#include "ui_test_support.h"

using namespace nq::ui::test;
using nq::test::ProgramOutput;
using nq::test::WithoutBlanks;

namespace {

std::string Folder() {
  if (const char* keep = std::getenv("NQ_KEEP_DOCUMENTS")) {
    std::filesystem::create_directories(keep);
    return keep;
  }
  return MakeTempDir("elevation-report");
}

// C1: a transom light over three parts (bars H1, V1, V2; panes G1–G4) by
// GB50009-2012 on the sample aluminium profile.
nq::project::Project OneWindow() {
  nq::project::Project p;
  p.info.name = "分格计算书";
  nq::project::WindowType t = nq::test::SampleType("C1");
  t.design.edition = "2012";
  t.elevation =
      nq::calc::ReadElevationText("2400x2100 R600/1500(G;C800/800/800(G;G;G))").value.value();
  p.types.push_back(std::move(t));
  return p;
}

const std::vector<std::string> kItems = {"H1", "V1", "V2", "G1", "G2", "G3", "G4"};
const std::vector<std::string> kDerivations = {"横梃H1:", "竖梃V1:", "竖梃V2:", "玻璃G1:",
                                               "玻璃G2:", "玻璃G3:", "玻璃G4:"};

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

}  // namespace

class ElevationReportTest : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase();
  void odtHoldsTheDrawingTableAndDerivations();
  void pdfHoldsTheDrawingTableAndDerivations();
  void cleanupTestCase() { main_.reset(); }

 private:
  std::unique_ptr<nq::ui::MainForm> main_;
  std::unique_ptr<MessageCapture> capture_;
  nq::project::TypeCheck check_;
  nq::exportdoc::ReportDocument document_;
  std::string folder_;
};

void ElevationReportTest::initTestCase() {
  UseFreshDataHome();
  capture_ = std::make_unique<MessageCapture>();
  folder_ = Folder();
  const std::string nqp = folder_ + "/分格.nqp";
  QVERIFY(nq::project::WriteProject(nqp, OneWindow()));
  main_ = std::make_unique<nq::ui::MainForm>();
  QVERIFY(main_->OpenProjectFile(Q(nqp)));
  QAction* all = main_->ReportAction("AllDerivationsAction");
  QVERIFY(all && all->isCheckable() && !all->isChecked());
  all->setChecked(true);
  QVERIFY(main_->ProjectReportOptions().allDerivations);
  check_ = nq::project::CheckWindowType(main_->Projects().Project().types[0]);
  QVERIFY(check_.window && !check_.refusal);
  document_ = nq::project::ProjectDocument(main_->Projects().Project(), {check_}, {}, {.allDerivations = true});
}

void ElevationReportTest::odtHoldsTheDrawingTableAndDerivations() {
  if (ProgramOutput({"unzip", "-v"}).empty()) QSKIP("unzip is not installed");
  const std::string odt = folder_ + "/分格.odt";
  QVERIFY(main_->ExportProjectPdfTo(Q(odt), {}));
  // The drawing: an SVG part of the package, listed in the manifest and
  // placed in content.xml, with the bars' and panes' ids.
  std::string picture;
  for (const std::string& name : Lines(ProgramOutput({"unzip", "-Z1", odt}))) {
    if (name.rfind("Pictures/elevation-", 0) == 0) picture = name;
  }
  QVERIFY2(!picture.empty() && picture.size() > 4 && picture.substr(picture.size() - 4) == ".svg", picture.c_str());
  const std::string svg = ProgramOutput({"unzip", "-p", odt, picture});
  QVERIFY(svg.find("<svg") != std::string::npos);
  for (const std::string& id : kItems) QVERIFY2(svg.find(">" + id + "</text>") != std::string::npos, id.c_str());
  QVERIFY(ProgramOutput({"unzip", "-p", odt, "META-INF/manifest.xml"}).find(picture) != std::string::npos);
  const std::string content = ProgramOutput({"unzip", "-p", odt, "content.xml"});
  QVERIFY(content.find("xlink:href=\"" + picture + "\"") != std::string::npos);

  // The table: a row of cells a bar and a pane, in walk order.
  const std::size_t table = content.find("table:name=\"C1 杆件与玻璃");
  QVERIFY(table != std::string::npos);
  const std::string rows = content.substr(table, content.find("</table:table>", table) - table);
  std::vector<std::string> cells;
  for (const nq::exportdoc::DocumentBlock& b : document_.blocks) {
    if (b.kind != nq::exportdoc::BlockKind::kTable || b.label != "C1 杆件与玻璃") continue;
    QCOMPARE(b.rows.size(), kItems.size() + 1);
    for (std::size_t r = 0; r < b.rows.size(); ++r) {
      if (r > 0) QCOMPARE(b.rows[r][0].text, kItems[r - 1]);
      for (const nq::exportdoc::TableCell& c : b.rows[r]) cells.push_back(">" + c.text + "<");
    }
  }
  QCOMPARE(cells.size(), (kItems.size() + 1) * 9);
  QCOMPARE(Q(nq::test::FirstMissingInOrder(rows, cells)), QString());
  std::size_t tableRows = 0;
  for (std::size_t at = rows.find("<table:table-row"); at != std::string::npos;
       at = rows.find("<table:table-row", at + 1)) {
    ++tableRows;
  }
  QCOMPARE(tableRows, kItems.size() + 1);

  // Every bar's and pane's derivation under its own heading, in order.
  std::vector<std::string> headings;
  for (const std::string& h : kDerivations) headings.push_back(h + "<text:bookmark-end");
  QCOMPARE(Q(nq::test::FirstMissingInOrder(content.substr(table), headings)), QString());
}

void ElevationReportTest::pdfHoldsTheDrawingTableAndDerivations() {
  if (!nq::test::PdfToolsInstalled()) QSKIP("pdftotext and pdffonts are not installed");
  const std::string pdf = folder_ + "/分格.pdf";
  QVERIFY(main_->ExportProjectPdfTo(Q(pdf), {}));
  const std::string text = nq::test::PdfText(pdf);
  QVERIFY(!text.empty());

  // The table's cells, row by row, and the derivations with their lines in order.
  std::vector<std::string> pieces;
  for (const nq::exportdoc::DocumentBlock& b : document_.blocks) {
    if (b.kind == nq::exportdoc::BlockKind::kTable && b.label == "C1 杆件与玻璃") {
      for (const auto& row : b.rows) {
        for (const nq::exportdoc::TableCell& c : row) pieces.push_back(c.text);
      }
    }
  }
  QCOMPARE(pieces.size(), (kItems.size() + 1) * 9);
  const std::string table = WithoutBlanks(text).substr(WithoutBlanks(text).find("杆件与玻璃校核表"));
  QCOMPARE(Q(nq::test::FirstMissingInOrder(table, pieces)), QString());
  std::vector<std::string> derivation;
  for (std::size_t i = 0; i < kItems.size(); ++i) {
    const bool bar = i < 3;
    derivation.push_back(kDerivations[i]);
    if (bar) {
      const nq::calc::WindowBarResult& b = check_.window->bars[i];
      derivation.push_back("从属面积: A=");
      derivation.push_back("M=");
      derivation.push_back(std::string(b.bar.kind == nq::calc::MemberKind::Vertical ? "竖梃" : "横梃") + b.bar.id +
                           "校核结论: " + (b.ok ? "满足" : "不满足"));
    } else {
      const nq::calc::WindowPaneResult& p = check_.window->panes[i - 3];
      derivation.push_back("玻璃" + p.pane.id + "校核结论: " + (p.ok ? "满足" : "不满足"));
    }
  }
  QCOMPARE(Q(nq::test::FirstMissingInOrder(table, derivation)), QString());

  // The drawing: an image of the PDF at the document's size (300 dots per cm × 2.54).
  const nq::exportdoc::DocumentBlock* drawing = nullptr;
  for (const nq::exportdoc::DocumentBlock& b : document_.blocks) {
    if (b.kind == nq::exportdoc::BlockKind::kImage && !b.svg.empty()) drawing = &b;
  }
  QVERIFY(drawing);
  const std::vector<std::string> listing = Lines(ProgramOutput({"pdfimages", "-list", pdf}));
  if (listing.empty()) QSKIP("pdfimages is not installed");
  const long wantWidth = std::lround(drawing->widthCm * 300 / 2.54);
  const long wantHeight = std::lround(drawing->heightCm * 300 / 2.54);
  bool found = false;
  for (std::size_t l = 2; l < listing.size(); ++l) {
    std::istringstream words(listing[l]);
    std::string page, num, type;
    long width = 0, height = 0;
    words >> page >> num >> type >> width >> height;
    found = found || (type == "image" && width == wantWidth && height == wantHeight);
  }
  QVERIFY2(found, (std::to_string(wantWidth) + "×" + std::to_string(wantHeight)).c_str());
}

QTEST_MAIN(ElevationReportTest)
#include "elevation_report_test.moc"
