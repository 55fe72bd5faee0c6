// ProfileSelection: the member window's profile of each member kind. The
// vertical and the horizontal member each keep the profile last picked for
// them: choosing the kind makes its profile the current grid row again,
// and every pick is kept in the settings file (section gj, keys v-profile
// and h-profile, the profile's record number), so that the window opens on
// it after a restart instead of on the first row. The filter only shows
// and hides rows: the profile picked stays current while it is shown, and
// no row is current while the filter hides it (the calculation then asks
// for a profile) until it is shown again or another one is picked.
//
// While a type of the project is loaded (SaveToProjectButton shown) the
// window itself picks the type's profile on a change of kind; that pick is
// then the kind's as well.
#pragma once

#include <QObject>
#include <QString>

class QLineEdit;
class QRadioButton;

namespace nq::ui {

class ProfileGrid;

class ProfileSelection : public QObject {
 public:
  // Settings of the member window's picks.
  static constexpr const char* kSection = "gj";
  static constexpr const char* kKeys[2] = {"v-profile", "h-profile"};

  // Follows the member window `form` (its Option1, Flex, FilterBox and
  // SaveToProjectButton); made right after the window, before its Load(),
  // whose first filling of the grid it turns to the remembered profile.
  explicit ProfileSelection(QWidget* form);

 private:
  int Kind() const;  // 0 vertical, 1 horizontal
  QString CurrentId() const;
  // Makes the row of that record number current; none when the filter
  // hides it or the grid has no such row (then false).
  bool Select(const QString& id);
  void OnCurrentChanged();
  void OnFilterChanged();
  void OnKindChanged();
  void Remember(int kind, const QString& id);

  QRadioButton* vertical_ = nullptr;
  ProfileGrid* grid_ = nullptr;
  QLineEdit* filter_ = nullptr;
  QWidget* saveToProject_ = nullptr;
  QString chosen_[2];   // the record number picked for each kind
  QString filterText_;  // the filter the current row was last settled under
  bool started_ = false;  // the grid's first filling was turned to the remembered pick
  bool settling_ = false;  // a change of the current row made here
};

}  // namespace nq::ui
