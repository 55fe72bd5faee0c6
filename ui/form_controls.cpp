/*
 * Builds the controls of the editing windows and carries out the steps their forms repeat:
 * filling, remembering, checking and binding boxes. The functions keep no state of their own.
 * Controls belong to their Qt parent, remembered texts go straight to the settings file, and a
 * refusal mark lives in dynamic properties on the marked widgets. A refusal runs from ShowRefusal
 * to MarkRefused, and either an edit of the box or ClearRefusalMarks leads to Unmark, which
 * restores the saved looks. Design inputs pass both ways through the field table, looked up by
 * key.
 */
#include "ui/form_controls.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QAbstractItemView>
#include <QCheckBox>
#include <QItemSelectionModel>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QVariant>

#include "core/app_directory.h"
#include "core/ini_file.h"
#include "data/database.h"
#include "project/type_fields.h"

namespace nq::ui {

void SetTextColour(QWidget* widget, const QColor& colour) {
  QPalette palette = widget->palette();
  palette.setColor(QPalette::WindowText, colour);
  palette.setColor(QPalette::Text, colour);
  widget->setPalette(palette);
}

// The object name is read as Latin-1 and the caption as UTF-8, so names must stay plain ASCII
// while captions may be Chinese.
QLabel* MakeLabel(QWidget* parent, const char* name, const char* caption, int left, int top) {
  auto* label = new QLabel(QString::fromUtf8(caption), parent);
  label->setObjectName(QString::fromLatin1(name));
  PlaceTwipsAutoSize(label, left, top);
  return label;
}

QLineEdit* MakeText(QWidget* parent, const char* name, int left, int top, int width, int height) {
  auto* text = new QLineEdit(parent);
  text->setObjectName(QString::fromLatin1(name));
  PlaceTwips(text, left, top, width, height);
  return text;
}

QComboBox* MakeCombo(QWidget* parent, const char* name, int left, int top, int width, int height) {
  auto* combo = new QComboBox(parent);
  combo->setObjectName(QString::fromLatin1(name));
  MakeEditableList(combo);
  PlaceTwips(combo, left, top, width, height);
  return combo;
}

QGroupBox* MakeFrame(QWidget* parent, const char* name, const char* caption, int left, int top,
                     int width, int height) {
  auto* frame = new QGroupBox(QString::fromUtf8(caption), parent);
  frame->setObjectName(QString::fromLatin1(name));
  PlaceTwips(frame, left, top, width, height);
  return frame;
}

QPushButton* MakeButton(QWidget* parent, const char* name, const char* caption, int left,
                        int top, int width, int height) {
  auto* button = new QPushButton(QString::fromUtf8(caption), parent);
  button->setObjectName(QString::fromLatin1(name));
  button->setFont(SongTiFont());
  button->setAutoDefault(false);
  PlaceTwips(button, left, top, width, height);
  return button;
}

QPlainTextEdit* MakeResultBox(QWidget* parent, const char* name, int left, int top, int width,
                              int height) {
  auto* box = new QPlainTextEdit(parent);
  box->setObjectName(QString::fromLatin1(name));
  box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  box->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  SetTextColour(box, kBlue);
  box->setReadOnly(true);
  // setReadOnly sets the interaction flags itself, so keyboard selection has to be added after it;
  // in the reverse order it would be lost.
  box->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  // Click focus rather than none: selecting and copying with the keyboard need the box to hold the
  // focus.
  box->setFocusPolicy(Qt::ClickFocus);
  PlaceTwips(box, left, top, width, height);
  return box;
}

void ShowResultText(QPlainTextEdit* box, const calc::ReportLines& lines) {
  box->clear();
  QTextCursor cursor(box->document());
  QTextCharFormat normal;
  QTextCharFormat failed;
  failed.setForeground(kFailedRed);
  for (size_t i = 0; i < lines.size(); ++i) {
    // The break goes before each line except the first, so three lines give three blocks with no
    // blank one at the end.
    if (i > 0) cursor.insertBlock();
    // The format is passed for every line, or the text after a failed line would go on in red. The
    // normal format names no colour, so the box's palette decides.
    cursor.insertText(Q(lines[i].text), lines[i].StatesFailure() ? failed : normal);
  }
  // Brings a long result back to its first line.
  box->moveCursor(QTextCursor::Start);
}

// Links neighbours pairwise: A, B, C gives A to B, then B to C. The calls must run in that order,
// since each one builds on the chain left by the one before.
void ChainTabOrder(std::initializer_list<QWidget*> order) {
  QWidget* before = nullptr;
  for (QWidget* widget : order) {
    if (before) QWidget::setTabOrder(before, widget);
    before = widget;
  }
}

namespace {

constexpr const char* kRefusedProperty = "refused";
constexpr const char* kPaletteBeforeMark = "paletteBeforeMark";
constexpr const char* kToolTipBeforeMark = "toolTipBeforeMark";
const QColor kRefusedGround{255, 215, 215};

// The widgets that show the box's ground: a list's edit field as well.
std::vector<QWidget*> MarkedParts(QWidget* box) {
  // A pick-only list has no line edit, so it yields just itself.
  std::vector<QWidget*> parts{box};
  if (auto* combo = qobject_cast<QComboBox*>(box); combo && combo->lineEdit()) {
    parts.push_back(combo->lineEdit());
  }
  return parts;
}

// Does nothing on a box without a mark, whose saved palette and tooltip would be missing or out of
// date. This also covers a single-shot connection that is still waiting after ClearRefusalMarks
// and fires later.
void Unmark(QWidget* box) {
  if (!IsMarkedRefused(box)) return;
  for (QWidget* part : MarkedParts(box)) {
    part->setPalette(part->property(kPaletteBeforeMark).value<QPalette>());
  }
  box->setToolTip(box->property(kToolTipBeforeMark).toString());
  box->setProperty(kRefusedProperty, false);
}

}  // namespace

// A box that was never marked lacks the property, which reads as false.
bool IsMarkedRefused(const QWidget* box) { return box->property(kRefusedProperty).toBool(); }

void MarkRefused(QWidget* box, const QString& message) {
  // The looks are saved only on the first mark. Saving again on a second refusal would store the
  // red ground as the original one, and Unmark could not remove it.
  if (!IsMarkedRefused(box)) {
    for (QWidget* part : MarkedParts(box)) {
      part->setProperty(kPaletteBeforeMark, QVariant::fromValue(part->palette()));
      QPalette palette = part->palette();
      palette.setColor(QPalette::Base, kRefusedGround);
      part->setPalette(palette);
    }
    box->setProperty(kToolTipBeforeMark, box->toolTip());
    box->setProperty(kRefusedProperty, true);
    // Typing into the box takes the mark away.
    const auto unmark = [box] { Unmark(box); };
    // textEdited comes from the user's typing alone, so setText leaves the mark in place, while a
    // list's currentTextChanged also answers changes made by code. A box of a kind not handled
    // here keeps its mark until ClearRefusalMarks.
    if (auto* edit = qobject_cast<QLineEdit*>(box)) {
      QObject::connect(edit, &QLineEdit::textEdited, box, unmark, Qt::SingleShotConnection);
    } else if (auto* combo = qobject_cast<QComboBox*>(box)) {
      QObject::connect(combo, &QComboBox::currentTextChanged, box, unmark,
                       Qt::SingleShotConnection);
    } else if (auto* view = qobject_cast<QAbstractItemView*>(box)) {
      QObject::connect(view->selectionModel(), &QItemSelectionModel::currentChanged, box, unmark,
                       Qt::SingleShotConnection);
    }
  }
  // Outside the condition, so a box already marked shows the newest message.
  box->setToolTip(message);
}

void ClearRefusalMarks(QWidget* form) {
  for (QWidget* box : form->findChildren<QWidget*>()) Unmark(box);
}

// The order of the names in the refusal decides, not the order of `boxes`. With "A、B" and A's box
// disabled, B's box is marked. When no name fits an enabled box, only the message appears.
void ShowRefusal(QWidget* form, const Error& refusal, const std::vector<FieldBox>& boxes) {
  const QString message = Q(refusal.message);
  ShowExclamation(form, message);
  for (const QString& name : Q(refusal.field).split(QStringLiteral("、"))) {
    for (const FieldBox& field : boxes) {
      if (name != QString::fromUtf8(field.field) || !field.box->isEnabled()) continue;
      MarkRefused(field.box, message);
      field.box->setFocus(Qt::OtherFocusReason);
      return;
    }
  }
}

void EmptyCombo(QComboBox* combo) {
  combo->clear();
  combo->clearEditText();
}

void EmptyBoxes(QWidget* form) {
  for (QComboBox* combo : form->findChildren<QComboBox*>()) EmptyCombo(combo);
  for (QLineEdit* text : form->findChildren<QLineEdit*>()) {
    if (!qobject_cast<QComboBox*>(text->parentWidget())) text->clear();
  }
}

void RecallBoxes(const char* section, const std::vector<RememberedBox>& boxes) {
  const std::string settings = SettingsPath();
  for (const RememberedBox& remembered : boxes) {
    remembered.box->setText(Q(ReadIniValue(settings, section, remembered.key)));
  }
}

void RememberBoxes(QWidget* form, const char* section, const std::vector<RememberedBox>& boxes) {
  std::vector<RememberedText> texts;
  for (const RememberedBox& remembered : boxes) texts.push_back({remembered.key, remembered.box->text()});
  RememberTexts(form, section, texts);
}

void RememberTexts(QWidget* form, const char* section, const std::vector<RememberedText>& texts) {
  const std::string settings = SettingsPath();
  bool saved = true;
  for (const RememberedText& remembered : texts) {
    // The write stands left of &&, so it runs even when `saved` is already false. If the first of
    // three fails, the other two are still written and one message follows.
    saved = WriteIniValue(settings, section, remembered.key, S(remembered.text)) && saved;
  }
  if (!saved) {
    ShowExclamation(form, QStringLiteral("设置文件无法写入:") + Q(settings));
  }
}

// The list must have its entries before this call. A text that is not among them gives -1 from
// findText, and `fallback` is used as the index.
void RecallChoice(const char* section, const char* key, QComboBox* list, int fallback) {
  const int found = list->findText(Q(ReadIniValue(SettingsPath(), section, key)));
  list->setCurrentIndex(found >= 0 ? found : fallback);
}

void RememberChoice(QWidget* form, const char* section, const char* key, QComboBox* list) {
  const std::string settings = SettingsPath();
  if (!WriteIniValue(settings, section, key, S(list->currentText()))) {
    ShowExclamation(form, QStringLiteral("设置文件无法写入:") + Q(settings));
  }
}

bool OpenDatabaseForForm(QWidget* form) {
  if (const Status opened = db::EnsureConnectionOpen(); !opened) {
    ShowExclamation(form, Q(opened.error));
    return false;
  }
  // Reached only after a successful opening. A notice, even a warning, does not change the result:
  // the form still gets true.
  const db::ConnectionNotice notice = db::TakeConnectionNotice();
  if (notice.text.empty()) return true;
  if (notice.warning) {
    ShowExclamation(form, Q(notice.text));
  } else {
    ShowInformation(form, Q(notice.text));
  }
  return true;
}

void ShowDesignFields(const std::vector<FieldBinding>& boxes, const calc::Design& design) {
  for (const FieldBinding& b : boxes) {
    const project::DesignField* f = project::FindDesignField(b.key);
    if (!f) continue;
    // The control's type and the field's kind must agree; a mismatched pair is passed over
    // silently, as is an unknown key above.
    if (auto* check = qobject_cast<QCheckBox*>(b.box); check && f->kind == project::FieldKind::kFlag) {
      check->setChecked(f->Flag(design));
    } else if (auto* edit = qobject_cast<QLineEdit*>(b.box); edit && f->kind == project::FieldKind::kText) {
      edit->setText(Q(f->Text(design)));
    } else if (auto* list = qobject_cast<QComboBox*>(b.box); list && f->kind == project::FieldKind::kText) {
      // A pick-only list shows no entry for a text it does not list.
      if (list->isEditable()) {
        list->setCurrentText(Q(f->Text(design)));
      } else {
        list->setCurrentIndex(list->findText(Q(f->Text(design))));
      }
    }
  }
}

// Writes in place through the pointers the field table gives into `design`, so inputs without a
// bound box keep their values. The pairing of control and kind must match ShowDesignFields, or a
// box would be shown but not read back. A pick-only list with no current entry reads as an empty
// text.
void ReadDesignFields(const std::vector<FieldBinding>& boxes, calc::Design& design) {
  for (const FieldBinding& b : boxes) {
    const project::DesignField* f = project::FindDesignField(b.key);
    if (!f) continue;
    if (auto* check = qobject_cast<QCheckBox*>(b.box); check && f->kind == project::FieldKind::kFlag) {
      *f->flag(design) = check->isChecked();
    } else if (auto* edit = qobject_cast<QLineEdit*>(b.box); edit && f->kind == project::FieldKind::kText) {
      *f->text(design) = S(edit->text());
    } else if (auto* list = qobject_cast<QComboBox*>(b.box); list && f->kind == project::FieldKind::kText) {
      *f->text(design) = S(list->currentText());
    }
  }
}

}  // namespace nq::ui
