// Window services shared by every window of the desktop program:
//  - layout in twips (1/1440 inch) converted with the screen's logical DPI,
//  - the fonts ("宋体" 10.5 pt for captions that ask for it, a CJK default),
//  - message boxes (replaceable by tests through SetMessageHook),
//  - child windows inside the main window's QMdiArea: ChildForm is the base
//    of every child window, ChildHost loads, shows, hides, unloads, moves
//    and centres one of them.
//
// Lifetime of a child window (ChildHost):
//   Show()   not loaded -> the factory builds the form, its Load() runs once,
//            it is put into a new QMdiSubWindow and shown; loaded but hidden
//            -> visible again, Load() does not run; always brought to front.
//   Hide()   the sub-window is hidden; the form keeps every control's state.
//   Unload() the sub-window is closed and deleted with the form (this is also
//            what the close box of the title bar does); the next Show() loads
//            a fresh form.
// A form's own "关 闭"-style buttons call ChildForm::HideForm() (hide) or
// ChildForm::UnloadForm() (unload).
#pragma once

#include <QFont>
#include <QIcon>
#include <QMdiSubWindow>
#include <QPointer>
#include <QSize>
#include <QSizeF>
#include <QStringList>
#include <QString>
#include <QWidget>
#include <functional>

class QComboBox;
class QFileDialog;
class QKeyEvent;
class QMdiArea;
class QPushButton;

namespace nq::ui {

// ---- twips --------------------------------------------------------------

inline constexpr double kTwipsPerInch = 1440.0;

// Logical DPI of the primary screen (96 when there is no screen).
double LogicalDpiX();
double LogicalDpiY();

// Twips to pixels, rounded to the nearest pixel.
int TwipsToPixelsX(double twips);
int TwipsToPixelsY(double twips);
// Pixels to twips (exact, no rounding).
double PixelsToTwipsX(int pixels);
double PixelsToTwipsY(int pixels);

// Places a control by twips relative to its parent widget (a frame's
// coordinates start at the frame's outer top-left corner, as for the form).
void PlaceTwips(QWidget* control, int left, int top, int width, int height);
// Places a control by its left/top in twips and gives it its natural size
// (labels that size themselves to their caption).
void PlaceTwipsAutoSize(QWidget* control, int left, int top);

// ---- editable drop-down lists -------------------------------------------

// Makes `combo` an editable drop-down list as the windows use it: the typed
// text stays as typed (no completion from the entries, nothing added to the
// list), and only a pick raises QComboBox::activated (the list's Click): a
// mouse pick from the list or the arrow keys. Enter in the edit field is
// typing and picks nothing, even when the text equals an entry.
void MakeEditableList(QComboBox* combo);

// ---- fonts --------------------------------------------------------------

// "宋体" at the given size, with Simplified-Chinese faces named first so that
// Chinese text never falls back to a Japanese face.
QFont SongTiFont(double pointSize = 10.5, bool bold = false);
// The windows' default font (the same families at 9 pt).
QFont DefaultCjkFont();

// ---- icons and texts ----------------------------------------------------

// The program title ("Norquill"), used as the title of plain message boxes.
QString ApplicationTitle();
// An icon drawn from an SVG resource (e.g. ":/resources/norquill.svg").
QIcon SvgIcon(const QString& resourcePath);
// The program icon.
QIcon ProgramIcon();
// Registers the embedded resources (idempotent).
void InitResources();

// ---- message boxes ------------------------------------------------------

enum class MessageIcon { None, Information, Exclamation };

struct MessageRequest {
  QString title;
  QString text;
  MessageIcon icon = MessageIcon::None;
};

// Shows a modal box with one OK button; returns when the user closed it.
// When a hook is set, the hook receives the request instead and no box is
// shown (tests capture messages this way).
void ShowMessage(QWidget* parent, const QString& text, const QString& title, MessageIcon icon);
// Title "系统提示", information icon.
void ShowInformation(QWidget* parent, const QString& text);
// Title "运行提示", exclamation icon.
void ShowExclamation(QWidget* parent, const QString& text);
// The application title, no icon.
void ShowPlainMessage(QWidget* parent, const QString& text);

using MessageHook = std::function<void(const MessageRequest&)>;
// Installs a hook (an empty function restores the real boxes); returns the
// previous one.
MessageHook SetMessageHook(MessageHook hook);

// Asks with two buttons, `acceptCaption` and "取消" (title "系统提示", a
// question icon); true when the user accepted. Enter takes the accepting
// button unless `acceptByDefault` is false (a question whose yes cannot be
// undone). A question hook, when set, answers instead and no box is shown.
bool AskQuestion(QWidget* parent, const QString& text, const QString& acceptCaption,
                 bool acceptByDefault = true);
using QuestionHook = std::function<bool(const MessageRequest&)>;
QuestionHook SetQuestionHook(QuestionHook hook);

// Asks with a button of each caption and "取消" (title "系统提示", a
// question icon; Enter takes the first caption, Esc 取消): the index of the
// caption chosen, -1 for 取消. A choice hook, when set, answers instead
// (with the captions after the text, one a line) and no box is shown.
int AskChoice(QWidget* parent, const QString& text, const QStringList& captions);
using ChoiceHook = std::function<int(const MessageRequest&, const QStringList& captions)>;
ChoiceHook SetChoiceHook(ChoiceHook hook);

// ---- file dialogs ---------------------------------------------------------

// Where a file dialog starts: the folder of `near` (a project file or a
// file chosen before) when there is one, else the user's documents folder;
// never the application directory.
QString DialogFolder(const QString& near = {});
// The program's file dialog: Qt's own (not the desktop's native one), so
// that it speaks the Chinese of Qt's translations everywhere. `start` a
// folder, or a path whose folder is used and whose name is suggested; a
// bare name is suggested in DialogFolder(). Object name FileDialog.
QFileDialog* MakeFileDialog(QWidget* parent, const QString& caption, const QString& start,
                            const QString& filter, bool save);
// MakeFileDialog run modally: the chosen path, or "" when cancelled. A
// file-dialog hook, when set, answers instead (tests).
QString AskOpenFileName(QWidget* parent, const QString& caption, const QString& start, const QString& filter);
QString AskSaveFileName(QWidget* parent, const QString& caption, const QString& start, const QString& filter);
using FileChooserHook = std::function<QString(QFileDialog& dialog)>;
FileChooserHook SetFileChooserHook(FileChooserHook hook);

// ---- child windows ------------------------------------------------------

// Base of every child window of the main window.
class ChildForm : public QWidget {
  Q_OBJECT
 public:
  explicit ChildForm(QWidget* parent = nullptr);

  // Initialisation of a newly loaded form; ChildHost runs it once per load,
  // before the form is first shown.
  virtual void Load() {}

  // How the form states its size: the form's own area (Client) or the whole
  // child window with title bar and border (Outer), in twips.
  enum class SizeKind { Client, Outer };
  void SetFormSizeTwips(SizeKind kind, int width, int height);
  SizeKind FormSizeKind() const { return sizeKind_; }
  QSize FormSizeTwips() const { return sizeTwips_; }

  // A form that the user may resize by its border: it opens with the given
  // client size and shrinks no further than the minimum (twips). Its
  // controls must sit in layouts.
  void SetResizableSizeTwips(int width, int height, int minWidth, int minHeight);
  bool IsResizable() const { return resizable_; }

  // The keyboard: Enter anywhere in the form presses the default button
  // (Enter on a focused button presses that one); Esc presses the cancel
  // button, or unloads the form when it has none.
  void SetDefaultButton(QPushButton* button);
  void SetCancelButton(QPushButton* button);
  // Enter's action: the focused button, else the default one when enabled.
  void PressDefaultButton();

  // The manual's section about this window, by its heading without the
  // number (ManualForm::ShowSection); F1 opens the manual there. The
  // window's caption unless set otherwise.
  void SetManualSection(const QString& heading) { manualSection_ = heading; }
  QString ManualSection() const {
    return manualSection_.isNull() ? windowTitle() : manualSection_;
  }

  // The sub-window that holds the form, or nullptr before it is hosted.
  QMdiSubWindow* SubWindow() const;
  // Hides the child window (the form keeps its state).
  void HideForm();
  // Closes the child window; the form is deleted with it.
  void UnloadForm();

 private:
  SizeKind sizeKind_ = SizeKind::Client;
  QSize sizeTwips_;
  bool resizable_ = false;
  QString manualSection_;
  QPointer<QPushButton> defaultButton_;
  QPointer<QPushButton> cancelButton_;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
};

// One child window slot of the main window's QMdiArea.
class ChildHost {
 public:
  using Factory = std::function<ChildForm*()>;
  ChildHost(QMdiArea* area, Factory factory);
  // Remembers the window's place when it is still loaded.
  ~ChildHost();
  ChildHost(const ChildHost&) = delete;
  ChildHost& operator=(const ChildHost&) = delete;

  // The loaded form, or nullptr when the window is not loaded.
  ChildForm* Form() const;
  QMdiSubWindow* SubWindow() const { return sub_; }
  bool IsLoaded() const { return !sub_.isNull(); }
  bool IsVisible() const;

  // See the lifetime rules at the top of this file.
  ChildForm* Show();
  void Hide();
  void Unload();

  // Outer size of the child window in twips (0 when not loaded).
  QSizeF OuterSizeTwips() const;
  // Places the outer top-left corner in the client area, in twips.
  void MoveTwips(double left, double top);
  // Moves the window to ((client - outer) / 2) in both directions, computed
  // in single precision in twips; negative when the window is larger.
  void Centre();
  // Show(), then Centre(); a window that this Show() loaded and placed where
  // it was last (RememberPlace) stays there.
  ChildForm* ShowCentred();

  // The window's place (and its size when it is resizable) is kept in the
  // settings file, section "layout", under the form's object name, as
  // "left,top,width,height" in twips of the outer window: written when the
  // window is hidden, closed or its host ends, read when it is loaded. A
  // settings file that cannot be written is passed over in silence.
  void RememberPlace();
  // Whether the last Show() loaded the window at a remembered place.
  bool PlacedFromMemory() const { return placedFromMemory_; }

 private:
  bool RestorePlace();

  QMdiArea* area_;
  Factory factory_;
  QPointer<QMdiSubWindow> sub_;
  QPointer<QObject> placeKeeper_;  // on sub_; ends with this host
  bool placedFromMemory_ = false;
};

// The settings section of the windows' remembered places.
inline constexpr const char* kLayoutSection = "layout";

// Size of the QMdiArea's client area (below the toolbar) in twips.
QSizeF ClientSizeTwips(const QMdiArea* area);

}  // namespace nq::ui
