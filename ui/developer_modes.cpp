// The desktop program's developer modes (not for users; used by tests/ and
// bench/): a smoke start, the start-up probe and the screenshots of every
// window. See developer_modes.h.
#include "ui/developer_modes.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QCursor>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <QPrintPreviewDialog>
#include <QRadioButton>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <string>
#include <utility>
#include <unistd.h>

#include "core/app_directory.h"
#include "core/ini_file.h"
#include "ui/about_form.h"
#include "ui/elevation_edit.h"
#include "ui/elevation_editor_form.h"
#include "ui/main_form.h"
#include "ui/manual_form.h"
#include "ui/member_form.h"
#include "ui/profile_editor_form.h"
#include "ui/project_form.h"
#include "ui/project_session.h"
#include "ui/project_types_form.h"
#include "ui/section_dialog.h"
#include "ui/wind_form.h"
#include "ui/window_services.h"

namespace nq::ui {
namespace {

// Reads the wall clock, the same clock as the launcher's timestamp, so the two can be subtracted.
// The seconds are widened to long long before the multiplication, which would overflow a 32-bit
// type.
long long RealtimeNs() {
  timespec ts{};
  clock_gettime(CLOCK_REALTIME, &ts);
  return static_cast<long long>(ts.tv_sec) * 1000000000LL + ts.tv_nsec;
}

// Milliseconds since the process started: from the launcher's timestamp
// when it gave one, else from the kernel's start time (10 ms resolution).
double MillisecondsSinceStart() {
  // The difference is in nanoseconds, and dividing by 1e6 gives milliseconds: 250000000 ns become
  // 250.0.
  if (const char* t0 = std::getenv("NORQUILL_PROBE_T0_NS")) {
    return (RealtimeNs() - std::atoll(t0)) / 1e6;
  }
  QFile stat(QStringLiteral("/proc/self/stat"));
  if (!stat.open(QIODevice::ReadOnly)) return -1;
  const QByteArray text = stat.readAll();
  // The second field of the stat line is the command name in parentheses and may itself hold
  // spaces or parentheses, so the split starts after the last ')'. Skipping ") " makes field 3 the
  // entry at index 0, which puts field 22 at index 19.
  const int close = text.lastIndexOf(')');
  const QList<QByteArray> fields = text.mid(close + 2).split(' ');
  if (fields.size() < 20) return -1;
  const double startTicks = fields[19].toDouble();  // field 22: starttime
  timespec boot{};
  // The start time in the stat line counts from boot, so it has to be compared with the boot clock
  // and not with the wall clock.
  clock_gettime(CLOCK_BOOTTIME, &boot);
  const double nowMs = boot.tv_sec * 1e3 + boot.tv_nsec / 1e6;
  // Ticks become milliseconds through the tick rate: at 100 ticks per second, 12345 ticks are
  // 123450 ms.
  return nowMs - startTicks * 1000.0 / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// Returns the value of one line of the status file with its tabs and runs of spaces collapsed,
// such as "51200 kB" for VmRSS. The colon added to the name keeps a longer field name with the
// same beginning from matching. The result is empty when the file or the field is absent.
QByteArray StatusField(const QByteArray& name) {
  QFile status(QStringLiteral("/proc/self/status"));
  if (!status.open(QIODevice::ReadOnly)) return {};
  for (const QByteArray& line : status.readAll().split('\n')) {
    if (line.startsWith(name + ':')) return line.mid(name.size() + 1).simplified();
  }
  return {};
}

// Draws the widget into a pixmap and writes it as PNG. A written path goes to stdout and a failure
// to stderr, so stdout lists just the files that exist.
bool SavePicture(QWidget* widget, const QDir& dir, const QString& name) {
  const QString path = dir.filePath(name);
  if (!widget->grab().save(path, "PNG")) {
    std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
    return false;
  }
  std::printf("%s\n", qPrintable(path));
  return true;
}

// Walks through the windows in a fixed order and returns 0, or 1 once a step that counts has
// failed. The order matters: later pictures build on the inputs, the project and the calculations
// that earlier steps left behind.
int RenderScreenshots(nq::ui::MainForm& main, const QString& dirPath) {
  QDir dir(dirPath);
  if (!dir.mkpath(QStringLiteral("."))) {
    std::fprintf(stderr, "cannot create %s\n", qPrintable(dirPath));
    return 1;
  }
  bool ok = true;
  // The pointer is parked in the bottom right corner and the events are handled before the first
  // picture, so that no control is drawn as hovered because the pointer happened to rest there.
  QCursor::setPos(main.mapToGlobal(QPoint(main.width() - 1, main.height() - 1)));
  QApplication::processEvents();
  // SavePicture stands to the left of && here and below, so it runs even after an earlier failure;
  // with the operands swapped, one failed picture would suppress all the later ones.
  ok = SavePicture(&main, dir, QStringLiteral("main_form.png")) && ok;
  ok = SavePicture(main.WindHost().SubWindow(), dir, QStringLiteral("wind_form.png")) && ok;

  // The parameter window after a calculation, with its result box: by GB
  // 55001-2021, an outward-opening window of a 12-storey building.
  auto* wind = static_cast<nq::ui::WindForm*>(main.WindHost().Form());
  // The storey count is written to the settings before RefreshStoreys is called. This is the real
  // settings file, and nothing in this function puts the previous value back.
  if (!nq::WriteIniValue(nq::SettingsPath(), "project", "storeys", "12")) ok = false;
  wind->RefreshStoreys();
  if (auto* opening = wind->findChild<QComboBox*>(QStringLiteral("openingCombo"))) {
    opening->setCurrentText(QStringLiteral("外平开"));
  }
  // Each pair is a control's object name and the text to enter. A name that findChild does not
  // find is skipped and does not count as a failure.
  const char* const inputs[][2] = {{"Text2", "1.2"},  {"Text3", "30"},  {"Text4", "1200"},
                                   {"Text5", "1500"}, {"sillEdit", "900"}};
  for (const auto& input : inputs) {
    if (auto* box = wind->findChild<QLineEdit*>(QString::fromLatin1(input[0]))) {
      box->setText(QString::fromUtf8(input[1]));
    }
  }
  wind->onCalculate();
  QApplication::processEvents();
  ok = SavePicture(main.WindHost().SubWindow(), dir, QStringLiteral("wind_form_result.png")) && ok;

  // A refused input: the box marked, the result gone.
  if (auto* height = wind->findChild<QLineEdit*>(QStringLiteral("Text3"))) {
    height->setText(QStringLiteral("-30"));
    wind->onCalculate();
    QApplication::processEvents();
    ok = SavePicture(main.WindHost().SubWindow(), dir, QStringLiteral("wind_form_refused.png")) &&
         ok;
    // The valid height is restored and calculated again because a refused calculation makes the
    // member checks wait for one that succeeds, and member checks follow further down.
    height->setText(QStringLiteral("30"));
    wind->onCalculate();
  }

  // The menus of the menu bar, each opened under its title.
  for (const char* name : {"MenuFile", "MenuData", "MenuHelp"}) {
    QMenu* menu = main.Menu(name);
    if (!menu) continue;
    // Making the action active pops its menu up as a click on the title would, and the events
    // handled next let it paint before it is grabbed.
    main.menuBar()->setActiveAction(menu->menuAction());
    QApplication::processEvents();
    // Dropping the first four letters and lowering the case turns "MenuFile" into menu_file.png.
    const QString file = QStringLiteral("menu_%1.png").arg(QString::fromLatin1(name).mid(4).toLower());
    ok = SavePicture(menu, dir, file) && ok;
    menu->hide();
    QApplication::processEvents();
  }

  main.WindHost().Hide();

  // The other child windows one at a time: shown alone, pictured (with the
  // whole main window where a name is given for it), hidden again.
  struct Shot {
    // Opens the window; the host beside it is the one whose subwindow is then pictured and hidden,
    // so both must refer to the same window.
    std::function<void()> show;
    nq::ui::ChildHost& host;
    const char* mainFile;  // nullptr: no picture of the main window
    const char* file;
  };
  const Shot shots[] = {
      {[&main] { main.ShowMemberFormCentred(); }, main.MemberHost(), "main_gj_form.png",
       "gj_form.png"},
      {[&main] { main.ShowProfileEditor(); }, main.ProfileEditorHost(), nullptr, "db_form.png"},
      {[&main] { main.ShowAboutForm(); }, main.AboutHost(), "main_about_form.png",
       "about_form.png"},
      {[&main] { main.ShowManual(); }, main.ManualHost(), "main_manual_form.png",
       "manual_form.png"},
      {[&main] { main.ShowManual(QStringLiteral("杆件选择与校核")); }, main.ManualHost(), nullptr,
       "manual_form_member.png"},
  };
  for (const Shot& shot : shots) {
    // Showing a window only queues part of its layout and painting, so the events are handled
    // before the picture is taken.
    shot.show();
    QApplication::processEvents();
    if (shot.mainFile) ok = SavePicture(&main, dir, QString::fromLatin1(shot.mainFile)) && ok;
    ok = SavePicture(shot.host.SubWindow(), dir, QString::fromLatin1(shot.file)) && ok;
    shot.host.Hide();
  }

  // The window-type editor: a transom light over two sashes, then checked
  // by GB50009-2012 with a light mullion that fails and its derivation.
  {
    nq::ui::ElevationEditorForm* editor = main.ShowElevationEditor();
    QApplication::processEvents();
    // Picks the first entry whose text contains the code, starting at index 1 so that the first
    // entry is never chosen. Qt emits activated only for a user's pick and not for
    // setCurrentIndex, so the signal is emitted by hand to run the handler. Without a match
    // nothing changes.
    const auto pick = [editor](const char* list, const char* code) {
      auto* combo = editor->findChild<QComboBox*>(QString::fromLatin1(list));
      if (!combo) return;
      for (int i = 1; i < combo->count(); ++i) {
        if (combo->itemText(i).contains(QString::fromUtf8(code))) {
          combo->setCurrentIndex(i);
          emit combo->activated(i);
          return;
        }
      }
    };
    // The template gives two rows, 630 and 1470 mm high, the lower one split into two columns of
    // 1200 mm. So parts[1].parts[1] is the right sash and parts[1].parts[0] the left one.
    nq::calc::Elevation e = nq::ui::TemplateElevation("上亮两扇", 2400, 2100);
    e.root.parts[1].parts[1].pane.opening = nq::calc::OpeningKind::SideHungIn;
    e.root.parts[1].parts[0].pane.opening = nq::calc::OpeningKind::TopHung;
    editor->SetElevation(e, QStringLiteral("截图"));
    pick("mullionProfileCombo", "50×30×1.4");
    pick("transomProfileCombo", "90×50×2.0");
    QApplication::processEvents();
    ok = SavePicture(main.ElevationEditorHost().SubWindow(), dir, QStringLiteral("elevation_editor.png")) && ok;
    // The check gets a fixed design from this function. It captures nothing and builds the design
    // on each call, so it does not depend on this block's variables staying alive.
    editor->SetDesignSource([] {
      nq::calc::Design d;
      d.edition = "2012";
      d.wind.pressure = "450";
      d.wind.shape = "1.0";
      d.wind.height = "30";
      return std::optional<nq::calc::Design>(d);
    });
    // When the check does not run through, both of its pictures are left out and the exit status
    // stays as it was.
    if (editor->RunCheck()) {
      QApplication::processEvents();
      ok = SavePicture(main.ElevationEditorHost().SubWindow(), dir,
                       QStringLiteral("elevation_editor_checked.png")) && ok;
      // In the order PlacesOf lists bars, number 0 is the transom between the two rows and number
      // 1 the mullion between the sashes. The activation is emitted by hand, as no one clicks
      // here, and the derivation dialog is looked up after it.
      editor->View()->Select({nq::ui::ElevationView::ItemKind::Bar, 1});
      emit editor->View()->itemActivated(editor->View()->Selected());
      QApplication::processEvents();
      if (QDialog* dialog = editor->DerivationDialog()) {
        ok = SavePicture(dialog, dir, QStringLiteral("elevation_derivation.png")) && ok;
        dialog->close();
      }
    }
    main.ElevationEditorHost().Unload();
  }

  // The project window with four types checked, and a type loaded into
  // the parameter window.
  {
    nq::ui::ProjectSession& projects = main.Projects();
    // The project information is copied, changed and handed back whole, so the other fields keep
    // their values.
    nq::exportdoc::ProjectInfo info = projects.Project().info;
    info.storeys = "12";
    projects.SetInfo(info);
    // The columns are pressure, shape factor, height and glass width, in the order in which the
    // loop below copies them.
    const char* const types[][4] = {{"450", "1.5", "20", "1200"},
                                    {"450", "1.5", "60", "2400"},
                                    {"700", "", "30", "1000"}};
    for (const auto& t : types) {
      const int at = projects.AddType();
      // This is a copy, so the edits below reach the project only through SetType at the end of
      // the pass.
      nq::project::WindowType type = projects.Project().types[static_cast<std::size_t>(at)];
      type.name = "推拉窗";
      type.design.wind.pressure = t[0];
      type.design.wind.shape = t[1];
      type.design.wind.height = t[2];
      type.design.glass.width = t[3];
      type.design.glass.height = "1500";
      type.design.glass.opening = "推拉";
      type.design.glass.sill = "900";
      projects.SetType(at, type);
    }
    {
      // A type checked by its elevation: a transom light over two sashes,
      // its governing pane, mullion and transom in the table.
      const int at = projects.CopyType(0);
      nq::project::WindowType type = projects.Project().types[static_cast<std::size_t>(at)];
      type.name = "上亮两扇窗";
      using nq::calc::ElevationNode;
      using nq::calc::NodeKind;
      nq::calc::Elevation e;
      e.width = 2400;
      e.height = 2100;
      // The sizes of a split have to add up to the extent they divide: 1200 + 1200 gives the width
      // of 2400, and the rows 600 + 1500 below give the height of 2100.
      ElevationNode sashes{NodeKind::Columns, {1200, 1200}, {ElevationNode{}, ElevationNode{}}, {}};
      e.root = ElevationNode{NodeKind::Rows, {600, 1500}, {ElevationNode{}, sashes}, {}};
      const nq::SectionProfile profile = {"", "铝合金型材", "6063-T5 矩形管", "80×50×2.0", "70000", "85.5",
                                          "45.06", "11.26", "49.6", "4", "6.79", "铝合金"};
      e.mullion = nq::calc::BarSection{{std::nullopt, profile}};
      e.transom = e.mullion;
      type.elevation = std::move(e);
      projects.SetType(at, type);
    }
    auto* form = main.ShowProjectTypesForm();
    // The check goes on after this call returns, so the loop below keeps handling events, in
    // slices of up to 20 ms, until it is done. A picture taken earlier would show unfinished rows.
    form->onCheckAll();
    while (form->IsChecking()) QApplication::processEvents(QEventLoop::AllEvents, 20);
    ok = SavePicture(main.ProjectTypesHost().SubWindow(), dir, QStringLiteral("project_types_form.png")) && ok;
    main.LoadProjectType(0);
    QApplication::processEvents();
    ok = SavePicture(main.WindHost().SubWindow(), dir, QStringLiteral("wind_form_project.png")) && ok;
    main.ShowMemberFormCentred();
    QApplication::processEvents();
    ok = SavePicture(main.MemberHost().SubWindow(), dir, QStringLiteral("gj_form_project.png")) && ok;
    main.ProjectTypesHost().Hide();
    main.WindHost().Hide();
    main.MemberHost().Hide();
  }

  // The 计算书: the project typed into 工程信息, a vertical and a
  // horizontal member check after the wind calculation, then the print
  // preview and the PDF (whose first pages tests/screenshots.sh pictures).
  nq::ui::ProjectForm* project = main.ShowProjectForm();
  // Object names and sample texts again. The form is pictured with them before onAccept takes them
  // over.
  const char* const fields[][2] = {
      {"ProjectName", "某住宅小区1#楼"}, {"ProjectSite", "北京市朝阳区"},
      {"ProjectClient", "某房地产开发有限公司"}, {"ProjectDesigner", "张三"},
      {"ProjectChecker", "李四"}, {"ProjectApprover", "王五"}, {"ProjectStoreys", "12"}};
  for (const auto& f : fields) {
    if (auto* box = project->findChild<QLineEdit*>(QString::fromLatin1(f[0]))) {
      box->setText(QString::fromUtf8(f[1]));
    }
  }
  QApplication::processEvents();
  ok = SavePicture(project, dir, QStringLiteral("project_form.png")) && ok;
  project->onAccept();
  // The profile editor's section calculator, with a worked I section.
  if (auto* editor = main.ShowProfileEditor()) {
    // The dialog must come up without blocking, since the next line looks for it among the
    // editor's children and fills it in from here.
    editor->onSectionCalculator();
    if (auto* section = editor->findChild<nq::ui::SectionDialog*>()) {
      if (auto* shape = section->findChild<QComboBox*>(QStringLiteral("ComboShape"))) {
        shape->setCurrentIndex(1);
      }
      // Setting the index in code is not a user's pick, so the handler is called directly, and
      // before the dimensions are entered. The loop below then fills TextDim1 to TextDim4 with
      // 100, 50, 5 and 8.
      section->onShapePicked();
      const char* const dims[] = {"100", "50", "5", "8"};
      for (int k = 0; k < 4; ++k) {
        if (auto* box = section->findChild<QLineEdit*>(QStringLiteral("TextDim%1").arg(k + 1))) {
          box->setText(QString::fromLatin1(dims[k]));
        }
      }
      section->onCalculate();
      QApplication::processEvents();
      ok = SavePicture(section, dir, QStringLiteral("section_dialog.png")) && ok;
      section->close();
    }
    main.ProfileEditorHost().Hide();
  }

  // The 计算书: a vertical and a horizontal member check after the wind
  // calculation, then the print preview and the PDF (whose first pages
  // tests/screenshots.sh pictures).
  auto* member = main.ShowMemberFormCentred();
  const char* const dimensions[][2] = {{"Text8", "1200"}, {"Text9", "900"},  {"Text10", "1500"},
                                       {"Text5", "1500"}, {"Text6", "2400"}, {"Text7", "1500"}};
  for (const auto& d : dimensions) {
    if (auto* box = member->findChild<QLineEdit*>(QString::fromLatin1(d[0]))) {
      box->setText(QString::fromUtf8(d[1]));
    }
  }
  // One pass for each kind of member. DesignSession keeps the last result of each kind separately,
  // so the second check does not displace the first, while the picture afterwards shows the window
  // as the second one left it.
  for (const char* option : {"Option1", "Option2"}) {
    if (auto* button = member->findChild<QRadioButton*>(QString::fromLatin1(option))) {
      button->setChecked(true);
    }
    member->onCalculate();
  }
  QApplication::processEvents();
  ok = SavePicture(main.MemberHost().SubWindow(), dir, QStringLiteral("gj_form_result.png")) && ok;
  main.MemberHost().Hide();
  // The project above is still open: the design's 计算书 is the one asked for.
  const nq::ui::ChoiceHook previousChoice =
      nq::ui::SetChoiceHook([](const nq::ui::MessageRequest&, const QStringList&) { return 1; });
  // The choice hook set above answers in place of a modal box, which would halt the run. The
  // previous hook is put back straight after the call, whether or not a preview came up.
  QPrintPreviewDialog* designPreview = main.ShowPrintPreview();
  nq::ui::SetChoiceHook(previousChoice);
  if (QPrintPreviewDialog* preview = designPreview) {
    // A twip is 1/1440 inch, so at 96 dpi this is 800 by 700 pixels.
    preview->resize(nq::ui::TwipsToPixelsX(12000), nq::ui::TwipsToPixelsY(10500));
    QApplication::processEvents();
    ok = SavePicture(preview, dir, QStringLiteral("print_preview.png")) && ok;
    preview->close();
  } else {
    // A missing preview counts as a failure, unlike a missing input box.
    ok = false;
  }
  const QString pdf = dir.filePath(QStringLiteral("report.pdf"));
  ok = main.ExportPdfTo(pdf) && ok;
  // The PDF's path is printed only if every counted step before it succeeded too, not just the
  // export.
  if (ok) std::printf("%s\n", qPrintable(pdf));
  return ok ? 0 : 1;
}

// Once the event loop runs, with the main window shown: `print` writes its
// lines to stdout, they are flushed, and the program ends with status 0.
void PrintOnceRunningThenQuit(QObject* context, std::function<void()> print) {
  // A zero timer fires once the event loop is running, and exit has an effect only then. With the
  // context object given, the call is dropped if that object is destroyed first.
  QTimer::singleShot(0, context, [print = std::move(print)] {
    print();
    std::fflush(stdout);
    QApplication::exit(0);
  });
}

// Replaces the message and question boxes, which would wait for a click that never comes in an
// unattended run. Returning false is the answer 取消.
void SendMessagesToStderr() {
  SetMessageHook([](const MessageRequest& message) {
    std::fprintf(stderr, "%s: %s\n", qPrintable(message.title), qPrintable(message.text));
  });
  SetQuestionHook([](const MessageRequest& question) {
    std::fprintf(stderr, "%s: %s: 取消\n", qPrintable(question.title), qPrintable(question.text));
    return false;
  });
}

}  // namespace

std::optional<DeveloperMode> ReadDeveloperMode(const QStringList& args) {
  DeveloperMode mode;
  // The program's own path is at index 0, so a real option is found at 1 or later. For "norquill
  // --screenshots out" the index is 1 and the folder is taken from 2. A missing folder is refused
  // even when another mode is also given.
  const int shotsAt = args.indexOf(QStringLiteral("--screenshots"));
  if (shotsAt > 0 && shotsAt + 1 >= args.size()) {
    std::fprintf(stderr, "usage: norquill --screenshots DIR\n");
    return std::nullopt;
  }
  // With several options the first match wins: the start-up probe, then the smoke start, then the
  // screenshots.
  if (args.contains(QStringLiteral("--startup-probe"))) {
    mode.kind = DeveloperMode::Kind::StartupProbe;
  } else if (args.contains(QStringLiteral("--smoke"))) {
    mode.kind = DeveloperMode::Kind::Smoke;
  } else if (shotsAt > 0) {
    mode.kind = DeveloperMode::Kind::Screenshots;
    mode.screenshotDir = args.at(shotsAt + 1);
  }
  return mode;
}

int RunDeveloperMode(const DeveloperMode& mode) {
  // The hooks are in place before the main window is built, so messages during its construction
  // and start already go to stderr.
  SendMessagesToStderr();
  MainForm mainForm;
  mainForm.Start();
  switch (mode.kind) {
    case DeveloperMode::Kind::StartupProbe:
      PrintOnceRunningThenQuit(&mainForm, [] {
        QApplication::processEvents();  // the first paint
        // The time is taken before anything is printed, so the output does not count towards it.
        // It reads -1.0 when there is no launcher timestamp and the kernel's figures cannot be
        // read.
        const double ms = MillisecondsSinceStart();
        std::printf("startup_ms=%.1f\n", ms);
        std::printf("vmrss=%s\n", StatusField("VmRSS").constData());
        std::printf("vmhwm=%s\n", StatusField("VmHWM").constData());
      });
      return QApplication::exec();
    case DeveloperMode::Kind::Smoke:
      PrintOnceRunningThenQuit(&mainForm, [&mainForm] {
        std::printf("%s\n", qPrintable(mainForm.windowTitle()));
      });
      return QApplication::exec();
    case DeveloperMode::Kind::Screenshots: {
      const QString dir = mode.screenshotDir;
      int rc = 0;
      // rc is captured by reference, which holds because exec below returns only after the loop
      // ends and rc lives in this scope. The folder is captured by value.
      QTimer::singleShot(0, &mainForm, [&mainForm, dir, &rc] {
        rc = RenderScreenshots(mainForm, dir);
        QApplication::exit(rc);
      });
      const int loop = QApplication::exec();
      // A failed rendering decides the exit status; otherwise the event loop's own status is
      // passed on.
      return rc != 0 ? rc : loop;
    }
    case DeveloperMode::Kind::None:
      break;
  }
  return QApplication::exec();
}

}  // namespace nq::ui
