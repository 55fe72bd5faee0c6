// The controls of the editing windows as they all build them: each one named
// for the tests and the form's own look-ups, placed in twips relative to its
// parent, with the windows' common looks (buttons in "宋体" 10.5 pt, result
// boxes in blue). Also the steps every window repeats: emptying its boxes on
// load, the boxes it remembers in the settings file, and a refusal shown
// before anything else happens.
#pragma once

#include <QColor>
#include <QString>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "calc/design.h"
#include "calc/refusal.h"
#include "calc/report_line.h"
#include "ui/window_services.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace nq::ui {

// UTF-8 text between the calculation side and the controls.
inline QString Q(const std::string& text) { return QString::fromStdString(text); }
inline std::string S(const QString& text) { return text.toStdString(); }
// A caption of the program's own tables (UTF-8 literals).
inline QString Caption(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The blue of notes and result boxes.
inline const QColor kBlue{0, 0, 255};

// Text in `colour`, for labels (WindowText) and edit boxes (Text) alike.
void SetTextColour(QWidget* widget, const QColor& colour);

// A label that sizes itself to its caption.
QLabel* MakeLabel(QWidget* parent, const char* name, const char* caption, int left, int top);
// A one-line text box.
QLineEdit* MakeText(QWidget* parent, const char* name, int left, int top, int width, int height);
// An editable drop-down list (MakeEditableList).
QComboBox* MakeCombo(QWidget* parent, const char* name, int left, int top, int width, int height);
// A frame with its caption.
QGroupBox* MakeFrame(QWidget* parent, const char* name, const char* caption, int left, int top,
                     int width, int height);
// A button in "宋体" 10.5 pt that Enter does not press unless it has focus.
QPushButton* MakeButton(QWidget* parent, const char* name, const char* caption, int left,
                        int top, int width, int height);
// A result box: blue text wrapped at the box's width, the vertical scroll
// bar always shown; read-only (the text can be selected and copied) and
// left out of the Tab order.
QPlainTextEdit* MakeResultBox(QWidget* parent, const char* name, int left, int top, int width,
                              int height);

// The red of failed checks in the result boxes.
inline const QColor kFailedRed{255, 0, 0};

// Shows a calculation's result-box lines in the box, one line each: a line
// that states a check that fails (its comparison and its verdict) in red,
// every other one in the box's own colour.
void ShowResultText(QPlainTextEdit* box, const calc::ReportLines& lines);

// Tab goes through `order` in this order (each after the one before).
void ChainTabOrder(std::initializer_list<QWidget*> order);

// Empties a list: its entries and its edit text.
void EmptyCombo(QComboBox* combo);
// Empties every list and every text box of the form (the lists' own edit
// fields with their lists).
void EmptyBoxes(QWidget* form);

// A text box remembered in the settings file under `key`.
struct RememberedBox {
  const char* key;
  QLineEdit* box;
};
// Sets each box to its remembered text (empty when there is none).
void RecallBoxes(const char* section, const std::vector<RememberedBox>& boxes);
// Writes each box's text in the order given, every one even when an earlier
// write failed; a settings file that cannot be written is reported once.
void RememberBoxes(QWidget* form, const char* section, const std::vector<RememberedBox>& boxes);
// The same for texts of any control (a list's pick).
struct RememberedText {
  const char* key;
  QString text;
};
void RememberTexts(QWidget* form, const char* section, const std::vector<RememberedText>& texts);

// A pick-only list remembered in the settings file under `key` as the text
// of its entry: recalled, the entry of that text is picked, else the entry
// `fallback`; remembered, a file that cannot be written is reported.
void RecallChoice(const char* section, const char* key, QComboBox* list, int fallback);
void RememberChoice(QWidget* form, const char* section, const char* key, QComboBox* list);

// EnsureConnectionOpen for a window's load: a failure is shown and gives
// false; what the opening has to tell (an upgraded or a read-only database
// file) is shown once.
bool OpenDatabaseForForm(QWidget* form);

// A box of a form bound to an input of the design by the field table's key
// (project/type_fields.h): a line edit or a list holds a text, a check box
// a tick.
struct FieldBinding {
  std::string_view key;
  QWidget* box;
};
// The design's inputs into the bound boxes, and the boxes back into it.
void ShowDesignFields(const std::vector<FieldBinding>& boxes, const calc::Design& design);
void ReadDesignFields(const std::vector<FieldBinding>& boxes, calc::Design& design);

// A box of a form by the label that refusals name it by (their field).
struct FieldBox {
  const char* field;
  QWidget* box;
};

// Marks a box as holding the input that was refused: a pale red ground and
// the message as its tooltip, until its text changes or ClearRefusalMarks.
void MarkRefused(QWidget* box, const QString& message);
bool IsMarkedRefused(const QWidget* box);
// Takes every mark of the form away.
void ClearRefusalMarks(QWidget* form);
// Shows the refusal's message; then the box it names (the first of several
// names joined by "、" that is one of `boxes`) gets the focus and the mark.
void ShowRefusal(QWidget* form, const Error& refusal, const std::vector<FieldBox>& boxes);

// The accepted value of a checked step, or nullptr after showing the
// refusal's message (and marking the box it names, when `boxes` are given).
template <class T>
const T* Accepted(QWidget* form, const Result<T>& checked,
                  const std::vector<FieldBox>& boxes = {}) {
  if (!checked) {
    ShowRefusal(form, checked.Failure(), boxes);
    return nullptr;
  }
  return &*checked.value;
}

}  // namespace nq::ui
