/*
 * Turns twip measurements, dialogs, fonts, icons and MDI child windows into common services for
 * the program's windows. ChildHost::Show asks its factory for a form, wraps it in a sub-window,
 * sizes and places it, and loads it before showing it; while that window exists, later calls only
 * bring it forward. Message, question, choice and file dialogs each look first at their own hook,
 * a static shared by the whole process, and open a real dialog only when it is empty. ChildForm
 * sends Enter and Escape to its buttons. Window places are kept in the settings file in twips
 * under the form's object name, so a form without a name is not remembered.
 */
#include "ui/window_services.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QStandardPaths>
#include <QKeyEvent>
#include <QLineEdit>
#include <QGuiApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QAction>
#include <QMessageBox>
#include <QPushButton>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QStringList>
#include <QSvgRenderer>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>
#include <vector>

#include "core/app_directory.h"
#include "core/ini_file.h"

// Q_INIT_RESOURCE must be used outside of any namespace.
static void RegisterNorquillResources() { Q_INIT_RESOURCE(norquill); }

namespace nq::ui {

// ---- twips --------------------------------------------------------------

double LogicalDpiX() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  // With no primary screen the conversion falls back to 96 dpi, where 15 twips (1440 to the inch)
  // make one pixel.
  return screen ? screen->logicalDotsPerInchX() : 96.0;
}

double LogicalDpiY() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  return screen ? screen->logicalDotsPerInchY() : 96.0;
}

int TwipsToPixelsX(double twips) {
  // lround goes to the nearest pixel: at 96 dpi, 1000 twips are 66.67 pixels and become 67. A
  // plain cast would cut this to 66.
  return static_cast<int>(std::lround(twips * LogicalDpiX() / kTwipsPerInch));
}

int TwipsToPixelsY(double twips) {
  return static_cast<int>(std::lround(twips * LogicalDpiY() / kTwipsPerInch));
}

// The result is left unrounded, so converting a pixel count to twips and back gives the same pixel
// count: at 96 dpi, 67 pixels are 1005 twips, which are 67 pixels again.
double PixelsToTwipsX(int pixels) { return pixels * kTwipsPerInch / LogicalDpiX(); }

double PixelsToTwipsY(int pixels) { return pixels * kTwipsPerInch / LogicalDpiY(); }

void PlaceTwips(QWidget* control, int left, int top, int width, int height) {
  // Position and size are rounded separately, so edges can differ by a pixel from a rounded sum.
  // At 96 dpi, left 1000 and width 1000 end at 67 + 67 = 134, while a neighbour placed at 2000
  // starts at 133.
  control->setGeometry(TwipsToPixelsX(left), TwipsToPixelsY(top), TwipsToPixelsX(width),
                       TwipsToPixelsY(height));
}

void PlaceTwipsAutoSize(QWidget* control, int left, int top) {
  // The size comes from the control's current text and font, so both must be set before this call;
  // a later change does not resize the control.
  control->adjustSize();
  control->move(TwipsToPixelsX(left), TwipsToPixelsY(top));
}

// ---- editable drop-down lists -------------------------------------------

namespace {

// Eats Enter in a list's edit field: QComboBox would otherwise take Enter on
// a text equal to an entry as a pick of that entry.
class EnterIsTyping : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject* watched, QEvent* event) override {
    // Only the key press is filtered; releases and other events go on to the edit field as usual.
    if (event->type() == QEvent::KeyPress) {
      const int key = static_cast<QKeyEvent*>(event)->key();
      if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        // Not a pick; the form's default button instead, as in any box.
        for (QObject* up = watched; up; up = up->parent()) {
          // The nearest enclosing ChildForm gets the Enter. Outside such a form the key is still
          // swallowed and nothing is pressed.
          if (auto* form = qobject_cast<ChildForm*>(up)) {
            form->PressDefaultButton();
            break;
          }
        }
        // Returning true ends the event here, so neither the edit field nor the combo box sees the
        // Enter.
        return true;
      }
    }
    return QObject::eventFilter(watched, event);
  }
};

}  // namespace

void MakeEditableList(QComboBox* combo) {
  // This must come first: the line edit, which the completer and the filter below need, exists
  // only in an editable combo box.
  combo->setEditable(true);
  // Typed text stays out of the list, and without a completer it is not extended to a matching
  // entry.
  combo->setInsertPolicy(QComboBox::NoInsert);
  combo->setCompleter(nullptr);
  if (QLineEdit* edit = combo->lineEdit()) {
    // The edit field is the filter's parent, so the filter is destroyed together with it.
    edit->installEventFilter(new EnterIsTyping(edit));
    // Leaving the edit field with the text of an entry is typing as well:
    // QComboBox would take it for a pick of that entry.
    QObject::disconnect(edit, &QLineEdit::editingFinished, combo, nullptr);
  }
}

// ---- fonts --------------------------------------------------------------

namespace {

QFont CjkFont(double pointSize, bool bold) {
  QFont font;
  // Simplified-Chinese faces first: with only a generic family Qt may pick
  // a Japanese face for Han characters under a C locale.
  font.setFamilies({QStringLiteral("SimSun"), QStringLiteral("宋体"),
                    QStringLiteral("Noto Serif CJK SC"), QStringLiteral("Noto Sans CJK SC"),
                    QStringLiteral("WenQuanYi Micro Hei")});
  font.setPointSizeF(pointSize);
  font.setBold(bold);
  return font;
}

}  // namespace

QFont SongTiFont(double pointSize, bool bold) { return CjkFont(pointSize, bold); }

QFont DefaultCjkFont() { return CjkFont(9.0, false); }

// ---- icons and texts ----------------------------------------------------

QString ApplicationTitle() { return QStringLiteral("Norquill"); }

void InitResources() {
  // The initialiser of a local static runs once, on the first call, so any function that needs the
  // resources can call this freely.
  static const bool done = [] {
    RegisterNorquillResources();
    return true;
  }();
  (void)done;
}

QIcon SvgIcon(const QString& resourcePath) {
  InitResources();
  QSvgRenderer renderer(resourcePath);
  QIcon icon;
  // A missing or unreadable drawing gives a null icon, not an error.
  if (!renderer.isValid()) return icon;
  // The drawing is rendered afresh at each size, so that small icons are not scaled down from one
  // large bitmap.
  for (int side : {16, 24, 32, 48, 64}) {
    QPixmap pixmap(side, side);
    // A new pixmap has undefined content; without the fill, the areas the drawing leaves open
    // would show it.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    renderer.render(&painter);
    // Painting must be finished before the pixmap is handed to the icon.
    painter.end();
    icon.addPixmap(pixmap);
  }
  return icon;
}

QIcon ProgramIcon() {
  // Rendered once and then shared. The first call must come after the application object exists,
  // because pixmaps need it.
  static const QIcon icon = SvgIcon(QStringLiteral(":/resources/norquill.svg"));
  return icon;
}

// ---- message boxes ------------------------------------------------------

namespace {

MessageHook& CurrentHook() {
  // A static inside the function is built on first use, so the hook can be set at any time without
  // depending on the start-up order of globals. An empty hook means real boxes are shown.
  static MessageHook hook;
  return hook;
}

QuestionHook& CurrentQuestionHook() {
  static QuestionHook hook;
  return hook;
}

ChoiceHook& CurrentChoiceHook() {
  static ChoiceHook hook;
  return hook;
}

}  // namespace

MessageHook SetMessageHook(MessageHook hook) {
  // The old hook goes back to the caller, who can put it in place again afterwards; setting an
  // empty hook brings the real boxes back.
  MessageHook previous = std::move(CurrentHook());
  CurrentHook() = std::move(hook);
  return previous;
}

void ShowMessage(QWidget* parent, const QString& text, const QString& title, MessageIcon icon) {
  // With a hook set, no box opens and the parent is not used.
  if (CurrentHook()) {
    CurrentHook()(MessageRequest{title, text, icon});
    return;
  }
  QMessageBox::Icon boxIcon = QMessageBox::NoIcon;
  if (icon == MessageIcon::Information) boxIcon = QMessageBox::Information;
  if (icon == MessageIcon::Exclamation) boxIcon = QMessageBox::Warning;
  // A box belongs to the visible window of its caller.
  QWidget* owner = parent ? parent->window() : nullptr;
  // A window that is not yet visible cannot sensibly own a box, as while a form is still loading.
  // The active window stands in, and if there is none the box has no owner.
  if (owner && !owner->isVisible()) owner = QApplication::activeWindow();
  QMessageBox box(boxIcon, title, text, QMessageBox::Ok, owner);
  box.exec();
}

void ShowInformation(QWidget* parent, const QString& text) {
  ShowMessage(parent, text, QStringLiteral("系统提示"), MessageIcon::Information);
}

void ShowExclamation(QWidget* parent, const QString& text) {
  ShowMessage(parent, text, QStringLiteral("运行提示"), MessageIcon::Exclamation);
}

void ShowPlainMessage(QWidget* parent, const QString& text) {
  ShowMessage(parent, text, ApplicationTitle(), MessageIcon::None);
}

QuestionHook SetQuestionHook(QuestionHook hook) {
  QuestionHook previous = std::move(CurrentQuestionHook());
  CurrentQuestionHook() = std::move(hook);
  return previous;
}

ChoiceHook SetChoiceHook(ChoiceHook hook) {
  ChoiceHook previous = std::move(CurrentChoiceHook());
  CurrentChoiceHook() = std::move(hook);
  return previous;
}

// Returns the position of the clicked caption, counted from 0, or -1 for 取消. A hook's number is
// passed back unchanged.
int AskChoice(QWidget* parent, const QString& text, const QStringList& captions) {
  const QString title = QStringLiteral("系统提示");
  if (CurrentChoiceHook()) return CurrentChoiceHook()(MessageRequest{title, text, MessageIcon::None}, captions);
  QWidget* owner = parent ? parent->window() : nullptr;
  if (owner && !owner->isVisible()) owner = QApplication::activeWindow();
  QMessageBox box(QMessageBox::Question, title, text, QMessageBox::NoButton, owner);
  std::vector<QPushButton*> buttons;
  for (const QString& caption : captions) buttons.push_back(box.addButton(caption, QMessageBox::AcceptRole));
  QPushButton* cancel = box.addButton(QStringLiteral("取消"), QMessageBox::RejectRole);
  if (!buttons.empty()) box.setDefaultButton(buttons.front());
  // Escape and the title bar's close box then count as 取消. That button is not in the list searched
  // below, so they give -1.
  box.setEscapeButton(cancel);
  box.exec();
  for (std::size_t i = 0; i < buttons.size(); ++i) {
    if (box.clickedButton() == buttons[i]) return static_cast<int>(i);
  }
  return -1;
}

bool AskQuestion(QWidget* parent, const QString& text, const QString& acceptCaption,
                 bool acceptByDefault) {
  const QString title = QStringLiteral("系统提示");
  if (CurrentQuestionHook()) {
    return CurrentQuestionHook()(MessageRequest{title, text, MessageIcon::None});
  }
  QWidget* owner = parent ? parent->window() : nullptr;
  if (owner && !owner->isVisible()) owner = QApplication::activeWindow();
  QMessageBox box(QMessageBox::Question, title, text, QMessageBox::NoButton, owner);
  QPushButton* accept = box.addButton(acceptCaption, QMessageBox::AcceptRole);
  QPushButton* cancel = box.addButton(QStringLiteral("取消"), QMessageBox::RejectRole);
  // The default decides what a bare Enter answers: with acceptByDefault false it means 取消.
  box.setDefaultButton(acceptByDefault ? accept : cancel);
  box.exec();
  // Only a click on the accept button counts as yes; closing the box in another way gives false.
  return box.clickedButton() == accept;
}

// ---- file dialogs ---------------------------------------------------------

namespace {

FileChooserHook& CurrentFileDialogHook() {
  static FileChooserHook hook;
  return hook;
}

QString RunFileDialog(QWidget* parent, const QString& caption, const QString& start, const QString& filter,
                      bool save) {
  // The dialog is fully set up before the hook is consulted, so a hook sees the same folder,
  // filter and preselected name as a user would.
  QFileDialog* dialog = MakeFileDialog(parent, caption, start, filter, save);
  QString chosen;
  if (CurrentFileDialogHook()) {
    // The hook gets the dialog without its having been run, and its return value is the chosen
    // path. The dialog is deleted below, so the reference ends with the call.
    chosen = CurrentFileDialogHook()(*dialog);
  } else if (dialog->exec() == QDialog::Accepted && !dialog->selectedFiles().isEmpty()) {
    chosen = dialog->selectedFiles().front();
  }
  delete dialog;
  // An empty string means that nothing was chosen.
  return chosen;
}

}  // namespace

// Takes the first folder that exists: the one given or holding the given file, then the documents
// folder, then the home folder.
QString DialogFolder(const QString& near) {
  if (!near.isEmpty()) {
    const QFileInfo info(near);
    // The file itself need not exist: for /a/b/new.txt the folder /a/b is used if it is there.
    const QString folder = info.isDir() ? info.absoluteFilePath() : info.absolutePath();
    if (QFileInfo(folder).isDir()) return folder;
  }
  const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  if (!documents.isEmpty() && QFileInfo(documents).isDir()) return documents;
  return QDir::homePath();
}

// The caller receives the dialog unshown and must delete it or leave that to the parent.
QFileDialog* MakeFileDialog(QWidget* parent, const QString& caption, const QString& start,
                            const QString& filter, bool save) {
  auto* dialog = new QFileDialog(parent, caption, QString(), filter);
  dialog->setObjectName(QStringLiteral("FileDialog"));
  // Qt's own dialog consists of ordinary widgets, which code can reach; a native one would not
  // offer them.
  dialog->setOption(QFileDialog::DontUseNativeDialog, true);
  dialog->setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  // Saving accepts a name that does not exist yet, opening only an existing file.
  dialog->setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  const QFileInfo info(start);
  // The start value is read in four ways: empty opens the default folder, an existing folder opens
  // itself, a path with a slash opens its folder with the name selected, and a bare name is
  // selected in the default folder. The bare name needs its own case because DialogFolder would
  // resolve it against the working directory.
  if (start.isEmpty()) {
    dialog->setDirectory(DialogFolder());
  } else if (info.isDir()) {
    dialog->setDirectory(info.absoluteFilePath());
  } else if (start.contains(QLatin1Char('/'))) {
    dialog->setDirectory(DialogFolder(start));
    dialog->selectFile(info.fileName());
  } else {
    dialog->setDirectory(DialogFolder());
    dialog->selectFile(start);
  }
  return dialog;
}

QString AskOpenFileName(QWidget* parent, const QString& caption, const QString& start, const QString& filter) {
  return RunFileDialog(parent, caption, start, filter, false);
}

QString AskSaveFileName(QWidget* parent, const QString& caption, const QString& start, const QString& filter) {
  return RunFileDialog(parent, caption, start, filter, true);
}

FileChooserHook SetFileChooserHook(FileChooserHook hook) {
  FileChooserHook previous = std::move(CurrentFileDialogHook());
  CurrentFileDialogHook() = std::move(hook);
  return previous;
}

// ---- child windows ------------------------------------------------------

ChildForm::ChildForm(QWidget* parent) : QWidget(parent) {
  setFont(DefaultCjkFont());
  setWindowIcon(ProgramIcon());
}

void ChildForm::SetFormSizeTwips(SizeKind kind, int width, int height) {
  sizeKind_ = kind;
  sizeTwips_ = QSize(width, height);
  // Only a client size can be applied here. An outer size includes the frame, which does not exist
  // yet, so it is just recorded for ChildHost::Show to apply.
  if (kind == SizeKind::Client) {
    setFixedSize(TwipsToPixelsX(width), TwipsToPixelsY(height));
  }
}

void ChildForm::SetDefaultButton(QPushButton* button) {
  // The former default loses its mark first, so two buttons are not marked together; a null button
  // just clears the choice.
  if (defaultButton_) defaultButton_->setDefault(false);
  defaultButton_ = button;
  if (button) button->setDefault(true);
}

void ChildForm::SetCancelButton(QPushButton* button) { cancelButton_ = button; }

void ChildForm::PressDefaultButton() {
  QPushButton* target = qobject_cast<QPushButton*>(focusWidget());
  // A focused push button of this form takes precedence over the default one, so Enter presses the
  // button the user has tabbed to.
  if (!target || !isAncestorOf(target)) target = defaultButton_;
  // A disabled or hidden target means that nothing is pressed; no other button is tried.
  if (target && target->isEnabled() && target->isVisible()) target->click();
}

void ChildForm::keyPressEvent(QKeyEvent* event) {
  const int key = event->key();
  // The Enter of the number pad carries the keypad modifier, which is masked out so that it counts
  // as plain. Shift, Ctrl or Alt leaves the key to the base class.
  const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
  if (plain && (key == Qt::Key_Return || key == Qt::Key_Enter) && defaultButton_) {
    PressDefaultButton();
    return;
  }
  if (plain && key == Qt::Key_Escape) {
    if (cancelButton_) {
      // A disabled cancel button blocks Escape altogether: the key is consumed and the form stays
      // open. Only a form without a cancel button is closed directly.
      if (cancelButton_->isEnabled()) cancelButton_->click();
    } else {
      UnloadForm();
    }
    return;
  }
  QWidget::keyPressEvent(event);
}

void ChildForm::SetResizableSizeTwips(int width, int height, int minWidth, int minHeight) {
  sizeKind_ = SizeKind::Client;
  sizeTwips_ = QSize(width, height);
  // ChildHost::Show reads this flag when it builds the frame, so the size must be set before then,
  // in practice while the factory makes the form.
  resizable_ = true;
  setMinimumSize(TwipsToPixelsX(minWidth), TwipsToPixelsY(minHeight));
  resize(TwipsToPixelsX(width), TwipsToPixelsY(height));
}

QMdiSubWindow* ChildForm::SubWindow() const {
  // Null when the form is not hosted in an MDI area; hiding and unloading then act on the form
  // itself.
  return qobject_cast<QMdiSubWindow*>(parentWidget());
}

void ChildForm::HideForm() {
  if (QMdiSubWindow* sub = SubWindow()) {
    // Hiding only the form would leave its empty frame standing in the area.
    sub->hide();
  } else {
    hide();
  }
}

void ChildForm::UnloadForm() {
  if (QMdiSubWindow* sub = SubWindow()) {
    sub->close();
  } else {
    close();
  }
}

namespace {

// The system-menu entries of a child window that its frame allows: moving
// and closing, and sizing for a resizable form. Compared with Qt's own
// (possibly translated) texts.
bool AllowedInSystemMenu(const QAction* action, bool resizable) {
  // Separators are kept whatever entries around them are hidden.
  if (action->isSeparator()) return true;
  const QString text = action->text();
  const auto is = [&text](const char* source) {
    return text == QCoreApplication::translate("QMdiSubWindow", source);
  };
  return is("&Move") || is("&Close") || (resizable && is("&Size"));
}

// Writes the sub-window's place when it is hidden or closed.
class PlaceKeeper : public QObject {
 public:
  PlaceKeeper(QObject* parent, ChildHost* host) : QObject(parent), host_(host) {}
  bool eventFilter(QObject* watched, QEvent* event) override {
    // The filter runs before the sub-window handles the event, while its geometry and form can
    // still be read. A close may be followed by a hide; the second call then finds the same value
    // and writes nothing.
    if (event->type() == QEvent::Hide || event->type() == QEvent::Close) host_->RememberPlace();
    return QObject::eventFilter(watched, event);
  }

 private:
  ChildHost* host_;
};

}  // namespace

ChildHost::ChildHost(QMdiArea* area, Factory factory)
    : area_(area), factory_(std::move(factory)) {}

ChildHost::~ChildHost() {
  // A window still open when the host goes has its place stored now, as its keeper will not be
  // there to do so later.
  RememberPlace();
  // The sub-window belongs to the area and can outlive the host; a keeper left on it would call
  // into a destroyed object.
  delete placeKeeper_.data();
}

ChildForm* ChildHost::Form() const {
  return sub_ ? qobject_cast<ChildForm*>(sub_->widget()) : nullptr;
}

bool ChildHost::IsVisible() const { return sub_ && sub_->isVisible(); }

ChildForm* ChildHost::Show() {
  // Stays true only for the call that builds the window from a stored place, so ShowCentred
  // centres a window that is merely shown again.
  placedFromMemory_ = false;
  if (!sub_) {
    ChildForm* form = factory_();
    const bool resizable = form->IsResizable();
    // Dialog frame: title, system menu and close box; no minimise or
    // maximise button; a border to resize only for a resizable form.
    const Qt::WindowFlags flags = Qt::SubWindow | Qt::CustomizeWindowHint |
                                  Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                                  Qt::WindowCloseButtonHint;
    QMdiSubWindow* sub = area_->addSubWindow(form, flags);
    // Kept hidden while it is sized, placed and loaded, so that the user does not see it jump.
    sub->hide();
    // Closing destroys the sub-window and the form in it, with whatever was typed; hiding keeps
    // both.
    sub->setAttribute(Qt::WA_DeleteOnClose);
    sub->setWindowIcon(form->windowIcon());
    sub->setOption(QMdiSubWindow::RubberBandMove, false);
    if (QMenu* menu = sub->systemMenu()) {
      for (QAction* action : menu->actions()) {
        if (!AllowedInSystemMenu(action, resizable)) action->setVisible(false);
      }
    }
    const QSize twips = form->FormSizeTwips();
    if (resizable) {
      // Never smaller than its layout needs (whole captions in the font of
      // the screen); at least the stated size.
      form->setMinimumSize(form->minimumSize().expandedTo(form->minimumSizeHint()));
      const QSize stated(TwipsToPixelsX(twips.width()), TwipsToPixelsY(twips.height()));
      // The sub-window's margins are its border and title bar, the difference between form size
      // and outer size.
      const QMargins frame = sub->contentsMargins();
      const QSize extra(frame.left() + frame.right(), frame.top() + frame.bottom());
      sub->setMinimumSize(form->minimumSize() + extra);
      // The larger of stated and minimum size is taken for each direction, then the frame is
      // added. With 400 by 300 stated, a minimum of 420 by 200 and a frame of 8 by 30, the result
      // is 428 by 330.
      sub->resize(stated.expandedTo(form->minimumSize()) + extra);
    } else if (form->FormSizeKind() == ChildForm::SizeKind::Outer) {
      // Here the stated size already includes the frame, so nothing is added.
      sub->setFixedSize(TwipsToPixelsX(twips.width()), TwipsToPixelsY(twips.height()));
    } else {
      // The form has fixed its own client size, and the sub-window's hint adds the frame around
      // it.
      sub->setFixedSize(sub->sizeHint());
    }
    // Must be set before RestorePlace, which reaches the window and the form through it.
    sub_ = sub;
    placedFromMemory_ = RestorePlace();
    // Installed only after the place is restored, so that hiding during the set-up cannot
    // overwrite the stored place with a provisional one.
    placeKeeper_ = new PlaceKeeper(sub, this);
    sub->installEventFilter(placeKeeper_);
    // The form's load runs once, inside the main window but before it is
    // first shown, so that its messages belong to the main window.
    form->Load();
  }
  sub_->show();
  sub_->raise();
  area_->setActiveSubWindow(sub_);
  return Form();
}

ChildForm* ChildHost::ShowCentred() {
  ChildForm* form = Show();
  if (!placedFromMemory_) Centre();
  return form;
}

void ChildHost::RememberPlace() {
  const ChildForm* form = Form();
  // The object name is the key in the settings file, so renaming a form loses its remembered
  // place.
  if (!form || form->objectName().isEmpty()) return;
  const QRect place = sub_->geometry();
  // Stored as left, top, width, height in whole twips, which stay valid when the screen's dpi
  // changes. At 96 dpi, a window of 400 by 300 pixels at 40, 20 gives "600,300,6000,4500".
  const QString value = QStringLiteral("%1,%2,%3,%4")
                            .arg(std::lround(PixelsToTwipsX(place.left())))
                            .arg(std::lround(PixelsToTwipsY(place.top())))
                            .arg(std::lround(PixelsToTwipsX(place.width())))
                            .arg(std::lround(PixelsToTwipsY(place.height())));
  const std::string key = form->objectName().toStdString();
  const std::string settings = SettingsPath();
  // Reading first avoids rewriting the settings file when the window has not moved.
  if (ReadIniValue(settings, kLayoutSection, key) != value.toStdString()) {
    WriteIniValue(settings, kLayoutSection, key, value.toStdString());
  }
}

bool ChildHost::RestorePlace() {
  const ChildForm* form = Form();
  const QStringList parts =
      QString::fromStdString(
          ReadIniValue(SettingsPath(), kLayoutSection, form->objectName().toStdString()))
          .split(QLatin1Char(','));
  // Anything but four whole numbers within the limit rejects the entire value before the window is
  // touched; the false result lets ShowCentred centre it.
  if (parts.size() != 4) return false;
  int twips[4];
  for (int k = 0; k < 4; ++k) {
    bool ok = false;
    twips[k] = parts[k].trimmed().toInt(&ok);
    if (!ok || std::abs(twips[k]) > 1000000) return false;
  }
  // A form of fixed size takes only its position from the settings, so a size changed in the code
  // is not overridden by an old stored one.
  if (form->IsResizable() && twips[2] > 0 && twips[3] > 0) {
    sub_->resize(QSize(TwipsToPixelsX(twips[2]), TwipsToPixelsY(twips[3]))
                     .expandedTo(sub_->minimumSize()));
  }
  // Always reachable: the title bar stays inside the client area.
  const QSize client = area_->viewport()->size();
  const int margin = 40;
  // At least 40 pixels stay in view on either side: in an area 1000 wide, a window 300 wide may
  // lie from -260 to 960. The min and max with 0 keep the lower bound from exceeding the upper
  // one, which std::clamp requires, even in a tiny area.
  const int left = std::clamp(TwipsToPixelsX(twips[0]), std::min(0, margin - sub_->width()),
                              std::max(0, client.width() - margin));
  // The top may not be negative, as the title bar, the handle for dragging, would then lie above
  // the area.
  const int top = std::clamp(TwipsToPixelsY(twips[1]), 0, std::max(0, client.height() - margin));
  sub_->move(left, top);
  return true;
}

void ChildHost::Hide() {
  if (sub_) sub_->hide();
}

void ChildHost::Unload() {
  // Closing goes through the keeper, which stores the place, and then deletes the form; the next
  // Show starts with a new one.
  if (sub_) sub_->close();
}

QSizeF ChildHost::OuterSizeTwips() const {
  // Without a window the result is Qt's invalid size, -1 by -1, not zero.
  if (!sub_) return {};
  return {PixelsToTwipsX(sub_->width()), PixelsToTwipsY(sub_->height())};
}

void ChildHost::MoveTwips(double left, double top) {
  if (sub_) sub_->move(TwipsToPixelsX(left), TwipsToPixelsY(top));
}

void ChildHost::Centre() {
  if (!sub_) return;
  const QSizeF client = ClientSizeTwips(area_);
  const QSizeF outer = OuterSizeTwips();
  // Half of the free space goes on each side: an area 15000 twips wide and a window of 6000 give a
  // left of 4500.
  const float left =
      (static_cast<float>(client.width()) - static_cast<float>(outer.width())) / 2.0f;
  const float top =
      (static_cast<float>(client.height()) - static_cast<float>(outer.height())) / 2.0f;
  MoveTwips(left, top);
}

QSizeF ClientSizeTwips(const QMdiArea* area) {
  // The viewport is measured, not the area widget, so its frame and scroll bars are not counted as
  // room for windows.
  const QSize px = area->viewport()->size();
  return {PixelsToTwipsX(px.width()), PixelsToTwipsY(px.height())};
}

}  // namespace nq::ui
