#include "ui/profile_selection.h"

#include <QItemSelectionModel>
#include <QLineEdit>
#include <QRadioButton>
#include <algorithm>

#include "core/app_directory.h"
#include "core/ini_file.h"
#include "ui/profile_grid.h"

namespace nq::ui {

ProfileSelection::ProfileSelection(QWidget* form)
    : QObject(form),
      vertical_(form->findChild<QRadioButton*>(QStringLiteral("Option1"))),
      grid_(form->findChild<ProfileGrid*>(QStringLiteral("Flex"))),
      filter_(form->findChild<QLineEdit*>(QStringLiteral("FilterBox"))),
      saveToProject_(form->findChild<QWidget*>(QStringLiteral("SaveToProjectButton"))) {
  if (!vertical_ || !grid_ || !filter_ || !grid_->selectionModel()) return;
  for (int kind = 0; kind < 2; ++kind) {
    chosen_[kind] = QString::fromStdString(ReadIniValue(SettingsPath(), kSection, kKeys[kind])).trimmed();
  }
  // Each after the window's own handling of the same signal.
  connect(grid_->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { OnCurrentChanged(); });
  connect(filter_, &QLineEdit::textChanged, this, [this] { OnFilterChanged(); });
  connect(vertical_, &QRadioButton::toggled, this, [this] { OnKindChanged(); });
}

int ProfileSelection::Kind() const { return vertical_->isChecked() ? 0 : 1; }

QString ProfileSelection::CurrentId() const {
  const int row = grid_->currentRow();
  if (row < 0 || grid_->isMarkedRow(row)) return {};
  return grid_->text(row, 0);
}

bool ProfileSelection::Select(const QString& id) {
  settling_ = true;
  int found = -1;
  const std::string wanted = id.toStdString();
  for (int r = 0; r < grid_->rowCount() && !id.isEmpty(); ++r) {
    if (!grid_->isMarkedRow(r) && grid_->cell(r, 0) == wanted) {
      found = r;
      break;
    }
  }
  if (found >= 0) {
    if (grid_->currentRow() != found) grid_->setCurrentCell(found, std::max(0, grid_->currentColumn()));
    grid_->scrollToRow(found);
  } else {
    grid_->setCurrentCell(-1, -1);
  }
  settling_ = false;
  return found >= 0;
}

void ProfileSelection::OnCurrentChanged() {
  if (settling_) return;
  const QString id = CurrentId();
  if (id.isEmpty()) return;
  if (!started_) {
    // The window's first filling made its first row current: the
    // remembered profile instead, when the grid has it.
    started_ = true;
    filterText_ = filter_->text();
    const QString remembered = chosen_[Kind()];
    if (remembered.isEmpty() || remembered == id) {
      chosen_[Kind()] = id;
      return;
    }
    if (!Select(remembered)) {
      // Gone from the table: the window's row stands.
      Select(id);
      chosen_[Kind()] = id;
    }
    return;
  }
  // The window's handling of a new filter text moves the current row;
  // OnFilterChanged then settles it.
  if (filter_->text() != filterText_) return;
  Remember(Kind(), id);
}

void ProfileSelection::OnFilterChanged() {
  filterText_ = filter_->text();
  if (!started_) return;
  const QString picked = chosen_[Kind()];
  if (!picked.isEmpty()) Select(picked);
}

void ProfileSelection::OnKindChanged() {
  if (!started_) return;
  const int kind = Kind();
  if (saveToProject_ && !saveToProject_->isHidden()) {
    // A loaded type: the window picked the type's profile of this kind.
    if (const QString id = CurrentId(); !id.isEmpty()) Remember(kind, id);
    return;
  }
  if (!chosen_[kind].isEmpty()) {
    Select(chosen_[kind]);
  } else if (const QString id = CurrentId(); !id.isEmpty()) {
    Remember(kind, id);
  }
}

void ProfileSelection::Remember(int kind, const QString& id) {
  if (chosen_[kind] == id) return;
  chosen_[kind] = id;
  // A settings file that cannot be written only loses the pick.
  WriteIniValue(SettingsPath(), kSection, kKeys[kind], id.toStdString());
}

}  // namespace nq::ui
