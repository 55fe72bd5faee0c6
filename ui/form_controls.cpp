#include "ui/form_controls.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPlainTextEdit>
#include <QPushButton>

#include "core/app_directory.h"
#include "core/ini_file.h"
#include "data/database.h"

namespace nq::ui {

void SetTextColour(QWidget* widget, const QColor& colour) {
  QPalette palette = widget->palette();
  palette.setColor(QPalette::WindowText, colour);
  palette.setColor(QPalette::Text, colour);
  widget->setPalette(palette);
}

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
  PlaceTwips(box, left, top, width, height);
  return box;
}

void ShowResultText(QPlainTextEdit* box, const std::string& text) {
  box->setPlainText(Q(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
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
  const std::string settings = SettingsPath();
  bool saved = true;
  for (const RememberedBox& remembered : boxes) {
    saved = WriteIniValue(settings, section, remembered.key, S(remembered.box->text())) && saved;
  }
  if (!saved) {
    ShowExclamation(form, QStringLiteral("设置文件无法写入:") + Q(settings));
  }
}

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
  std::string error;
  if (!db::EnsureConnectionOpen(&error)) {
    ShowExclamation(form, Q(error));
    return false;
  }
  const db::ConnectionNotice notice = db::TakeConnectionNotice();
  if (notice.text.empty()) return true;
  if (notice.warning) {
    ShowExclamation(form, Q(notice.text));
  } else {
    ShowInformation(form, Q(notice.text));
  }
  return true;
}

}  // namespace nq::ui
