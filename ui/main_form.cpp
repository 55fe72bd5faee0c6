#include "ui/main_form.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QMdiArea>
#include <QPalette>
#include <QToolBar>
#include <QToolButton>

#include "ui/about_form.h"
#include "ui/member_form.h"
#include "ui/profile_editor_form.h"
#include "ui/wind_form.h"

namespace nq::ui {

namespace {

// The toolbar buttons show no tooltips.
class NoToolTips : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::ToolTip) return true;
    return QObject::eventFilter(watched, event);
  }
};

struct ToolbarButton {
  const char* caption;
  const char* image;
};

constexpr ToolbarButton kToolbarButtons[] = {
    {"Norquill", ":/resources/toolbar1.svg"},
    {"型材截面数据编辑", ":/resources/toolbar2.svg"},
    {"关于程序", ":/resources/toolbar3.svg"},
    {"访问Morvane网站", ":/resources/toolbar4.svg"},
    {"退出程序", ":/resources/toolbar5.svg"},
};

// Shows the host's window (loading it first if needed) and centres it.
template <class Form>
Form* ShowCentred(ChildHost& host) {
  return static_cast<Form*>(host.ShowCentred());
}

}  // namespace

MainForm::MainForm(QWidget* parent) : QMainWindow(parent) {
  InitResources();
  setObjectName(QStringLiteral("MainForm"));
  setWindowTitle(QStringLiteral("NorquillV1.0"));
  setWindowIcon(ProgramIcon());
  setFont(DefaultCjkFont());

  area_ = new QMdiArea(this);
  area_->setObjectName(QStringLiteral("ClientArea"));
  // The application-workspace colour of the system palette.
  area_->setBackground(QApplication::palette().brush(QPalette::Dark));
  area_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  area_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setCentralWidget(area_);

  toolbar_ = new QToolBar(this);
  toolbar_->setObjectName(QStringLiteral("Toolbar1"));
  toolbar_->setMovable(false);
  toolbar_->setFloatable(false);
  toolbar_->setContextMenuPolicy(Qt::PreventContextMenu);
  toolbar_->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
  toolbar_->setIconSize(QSize(TwipsToPixelsX(360), TwipsToPixelsY(360)));
  toolbar_->setMinimumHeight(TwipsToPixelsY(510));
  toolbar_->toggleViewAction()->setEnabled(false);
  addToolBar(Qt::TopToolBarArea, toolbar_);

  auto* noToolTips = new NoToolTips(this);
  int index = 1;
  for (const ToolbarButton& button : kToolbarButtons) {
    QAction* action = toolbar_->addAction(SvgIcon(QString::fromUtf8(button.image)),
                                          QString::fromUtf8(button.caption));
    action->setObjectName(QStringLiteral("Toolbar1Action%1").arg(index));
    QWidget* widget = toolbar_->widgetForAction(action);
    widget->setObjectName(QStringLiteral("Toolbar1Button%1").arg(index));
    widget->installEventFilter(noToolTips);
    connect(action, &QAction::triggered, this, [this, index] { onToolbarButton(index); });
    ++index;
  }

  windHost_ = std::make_unique<ChildHost>(area_, [this] { return new WindForm(this, session_); });
  memberHost_ = std::make_unique<ChildHost>(area_, [this] { return new MemberForm(this, session_); });
  profileEditorHost_ =
      std::make_unique<ChildHost>(area_, [this] { return new ProfileEditorForm(this); });
  aboutHost_ = std::make_unique<ChildHost>(area_, [this] { return new AboutForm(this); });

  quitHook_ = [] { QApplication::exit(0); };

  CreateReportActions();

  // Restored size; the program shows the window maximised.
  resize(TwipsToPixelsX(10770), TwipsToPixelsY(7785));
}

MainForm::~MainForm() = default;

void MainForm::Start() {
  showMaximized();
  ShowWindForm();
  windHost_->MoveTwips(0, 0);
}

WindForm* MainForm::ShowWindForm() { return static_cast<WindForm*>(windHost_->Show()); }

WindForm* MainForm::ShowWindFormCentred() { return ShowCentred<WindForm>(*windHost_); }

MemberForm* MainForm::ShowMemberFormCentred() { return ShowCentred<MemberForm>(*memberHost_); }

ProfileEditorForm* MainForm::ShowProfileEditor() {
  return ShowCentred<ProfileEditorForm>(*profileEditorHost_);
}

AboutForm* MainForm::ShowAboutForm() { return ShowCentred<AboutForm>(*aboutHost_); }

QSizeF MainForm::ClientSizeTwips() const { return nq::ui::ClientSizeTwips(area_); }

void MainForm::onToolbarButton(int index) {
  switch (index) {
    case 1:
      ShowWindFormCentred();
      break;
    case 2:
      ShowProfileEditor();
      break;
    case 3:
      ShowAboutForm();
      break;
    case 4:
      // The website button does nothing.
      break;
    case 5:
      if (quitHook_) quitHook_();
      break;
    default:
      break;
  }
}

}  // namespace nq::ui
