#include "ui/about_form.h"

#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPainter>
#include <QProcess>
#include <QPushButton>
#include <QShortcut>
#include <QStandardPaths>

#include "core/app_directory.h"
#include "core/ini_file.h"
#include "export/launcher.h"
#include "ui/form_controls.h"
#include "ui/program_info.h"

namespace nq::ui {

namespace {

// The sunken separator: a grey line with a white line two pixels wide
// beneath it, both given in the box's twips.
class SeparatorLine : public QWidget {
 public:
  explicit SeparatorLine(QWidget* parent) : QWidget(parent) {}

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    const int origin = TwipsToPixelsX(105);
    // White line, two pixels wide, 105..5654.
    painter.fillRect(QRect(TwipsToPixelsX(105) - origin, 1,
                           TwipsToPixelsX(5654) - TwipsToPixelsX(105), 2),
                     Qt::white);
    // Grey line, 120..5684.
    painter.fillRect(QRect(TwipsToPixelsX(120) - origin, 0,
                           TwipsToPixelsX(5684) - TwipsToPixelsX(120), 1),
                     QColor(0x80, 0x80, 0x80));
  }
};

const char* const kKnownSysInfoTools[] = {
    "gnome-system-monitor", "kinfocenter", "hardinfo", "mate-system-monitor",
    "xfce4-taskmanager",
};

}  // namespace

QStringList SystemInfoCommand() {
  // A command too long for the settings file names no program (it is
  // never run cut short).
  const Result<std::string> setting = ReadIniSetting(SettingsPath(), "sysinfo", "command");
  if (!setting) return {};
  const std::string& configured = *setting.value;
  if (!configured.empty()) {
    // Split by the same rule as the export's word-processor command; a
    // command that cannot be split names no program.
    const Result<std::vector<std::string>> words = exportdoc::SplitCommandLine(configured);
    if (!words) return {};
    QStringList command;
    for (const std::string& word : *words.value) command << QString::fromStdString(word);
    return command;
  }
  for (const char* tool : kKnownSysInfoTools) {
    const QString path = QStandardPaths::findExecutable(QString::fromLatin1(tool));
    if (!path.isEmpty()) return {path};
  }
  return {};
}

AboutForm::AboutForm(MainForm* mainForm, QWidget* parent) : ChildForm(parent), mainForm_(mainForm) {
  setObjectName(QStringLiteral("frmAbout"));
  setWindowTitle(QStringLiteral("关于Norquill"));
  // Below the description the build date and the application directory,
  // so everything from the separator down sits this much lower.
  constexpr int kLower = 420;
  SetFormSizeTwips(SizeKind::Client, 5730, 2565 + kLower);

  auto* picIcon = new QLabel(this);
  picIcon->setObjectName(QStringLiteral("picIcon"));
  PlaceTwips(picIcon, 240, 240, 540, 540);
  picIcon->setPixmap(ProgramIcon().pixmap(picIcon->size()));
  picIcon->setAlignment(Qt::AlignLeft | Qt::AlignTop);

  auto* lblTitle = new QLabel(ApplicationTitle(), this);
  lblTitle->setObjectName(QStringLiteral("lblTitle"));
  lblTitle->setFont(SongTiFont(10.5, true));
  PlaceTwips(lblTitle, 1050, 240, 3885, 360);

  auto* lblVersion = new QLabel(VersionCaption(), this);
  lblVersion->setObjectName(QStringLiteral("lblVersion"));
  PlaceTwips(lblVersion, 1050, 600, 1000, 225);

  auto* lblBuildDate = new QLabel(QStringLiteral("构建日期: ") + BuildDateText(), this);
  lblBuildDate->setObjectName(QStringLiteral("lblBuildDate"));
  PlaceTwips(lblBuildDate, 2100, 600, 2835, 225);

  auto* lblDescription = new QLabel(
      QStringLiteral("门窗抗风压强度计算:按GB50009计算风荷载标准值,按JGJ102校核玻璃,"
                     "校核竖向或横向杆件的强度与挠度,并生成计算书。"),
      this);
  lblDescription->setObjectName(QStringLiteral("lblDescription"));
  lblDescription->setWordWrap(true);
  lblDescription->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  PlaceTwips(lblDescription, 1050, 960, 3885, 810);

  // The application directory: a path can be long and has no blanks to wrap
  // at, so it sits in a frameless read-only box that scrolls and copies.
  auto* lblAppDirectory = new QLabel(QStringLiteral("应用程序目录:"), this);
  lblAppDirectory->setObjectName(QStringLiteral("lblAppDirectory"));
  PlaceTwipsAutoSize(lblAppDirectory, 1050, 1830);
  auto* appDirectory = new QLineEdit(Q(AppDirectory()), this);
  appDirectory->setObjectName(QStringLiteral("AppDirectoryBox"));
  appDirectory->setReadOnly(true);
  appDirectory->setFrame(false);
  appDirectory->setFocusPolicy(Qt::ClickFocus);
  appDirectory->setCursorPosition(0);
  QPalette flat = appDirectory->palette();
  flat.setColor(QPalette::Base, Qt::transparent);
  appDirectory->setPalette(flat);
  appDirectory->setToolTip(appDirectory->text());
  PlaceTwips(appDirectory, 1050, 2040, 3885, 255);

  auto* line1 = new SeparatorLine(this);
  line1->setObjectName(QStringLiteral("Line1"));
  line1->setGeometry(TwipsToPixelsX(105), TwipsToPixelsY(1920 + kLower),
                     TwipsToPixelsX(5684) - TwipsToPixelsX(105), 3);

  auto* label1 = new QLabel(QStringLiteral("计算结果须经设计人员复核。"), this);
  label1->setObjectName(QStringLiteral("Label1"));
  PlaceTwipsAutoSize(label1, 240, 2122 + kLower);

  auto* cmdOK = new QPushButton(QStringLiteral("确 定"), this);
  cmdOK->setObjectName(QStringLiteral("cmdOK"));
  cmdOK->setDefault(true);
  PlaceTwips(cmdOK, 3000, 2040 + kLower, 900, 345);

  auto* cmdSysInfo = new QPushButton(QStringLiteral("系统信息(&S)..."), this);
  cmdSysInfo->setObjectName(QStringLiteral("cmdSysInfo"));
  PlaceTwips(cmdSysInfo, 3960, 2040 + kLower, 1485, 345);

  connect(cmdOK, &QPushButton::clicked, this, [this] { UnloadForm(); });
  connect(cmdSysInfo, &QPushButton::clicked, this, [this] { onSystemInfo(); });

  // "确 定" is both the default button (Enter) and the cancel button (Esc);
  // Enter on the focused "系统信息" button presses that one.
  for (int key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}) {
    auto* shortcut = new QShortcut(QKeySequence(key), this);
    shortcut->setContext(Qt::WidgetWithChildrenShortcut);
    connect(shortcut, &QShortcut::activated, this, [cmdOK, cmdSysInfo, key] {
      if (key != Qt::Key_Escape && cmdSysInfo->hasFocus()) {
        cmdSysInfo->click();
      } else {
        cmdOK->click();
      }
    });
  }
  cmdOK->setFocus();
}

void AboutForm::onSystemInfo() {
  QStringList command = SystemInfoCommand();
  if (!command.isEmpty()) {
    const QString program = command.takeFirst();
    if (QProcess::startDetached(program, command)) return;
  }
  ShowPlainMessage(this, QStringLiteral("此时系统信息不可用"));
}

}  // namespace nq::ui
