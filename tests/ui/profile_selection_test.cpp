// The member window's profile of each member kind: each kind keeps its own
// pick, every pick survives a restart, and the filter shows and hides rows
// without picking another profile by itself.
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>

#include "core/app_directory.h"
#include "core/ini_file.h"
#include "ui/main_form.h"
#include "ui/member_form.h"
#include "ui/profile_grid.h"
#include "ui_test_support.h"

using namespace nq::ui;
using namespace nq::ui::test;

namespace {

QString CurrentId(ProfileGrid* grid) {
  const int row = grid->currentRow();
  return row < 0 ? QString() : grid->text(row, 0);
}

QString Setting(const char* key) { return Q(nq::ReadIniValue(nq::SettingsPath(), "gj", key)); }

}  // namespace

class ProfileSelectionTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    UseFreshDataHome();
    capture_ = std::make_unique<MessageCapture>();
    const nq::Status opened = nq::db::EnsureConnectionOpen();
    QVERIFY2(opened, opened.error.c_str());
  }

  void eachKindKeepsItsPickAcrossRestarts() {
    const auto rows = ProfileRows();
    QVERIFY(rows.size() >= 5);
    const QString second = Q(rows[2][0]), fourth = Q(rows[4][0]);
    {
      MainForm main;
      main.show();
      QVERIFY(QTest::qWaitForWindowExposed(&main));
      MemberForm* member = main.ShowMemberFormCentred();
      auto* grid = Child<ProfileGrid>(member, "Flex");
      QCOMPARE(grid->currentRow(), 0);
      ClickRow(grid, 2);
      QCOMPARE(Setting("v-profile"), second);
      Child<QRadioButton>(member, "Option2")->setChecked(true);
      ClickRow(grid, 4);
      QCOMPARE(Setting("h-profile"), fourth);
      // Back and forth: each kind its own.
      Child<QRadioButton>(member, "Option1")->setChecked(true);
      QCOMPARE(CurrentId(grid), second);
      Child<QRadioButton>(member, "Option2")->setChecked(true);
      QCOMPARE(CurrentId(grid), fourth);
      Child<QRadioButton>(member, "Option1")->setChecked(true);
    }
    // A restart opens on the last pick of each kind, not on row 1.
    MainForm main;
    main.show();
    QVERIFY(QTest::qWaitForWindowExposed(&main));
    MemberForm* member = main.ShowMemberFormCentred();
    auto* grid = Child<ProfileGrid>(member, "Flex");
    QCOMPARE(CurrentId(grid), second);
    Child<QRadioButton>(member, "Option2")->setChecked(true);
    QCOMPARE(CurrentId(grid), fourth);
    QCOMPARE(member->CurrentProfile().value->id, fourth.toStdString());
  }

  void theFilterDoesNotPickByItself() {
    nq::WriteIniValue(nq::SettingsPath(), "gj", "v-profile", "");
    nq::WriteIniValue(nq::SettingsPath(), "gj", "h-profile", "");
    const auto rows = ProfileRows();
    // A steel tube 60×40×3 of the seeded table, picked.
    int steel = -1;
    for (std::size_t r = 0; r < rows.size(); ++r) {
      if (rows[r][3] == "60×40×3") steel = static_cast<int>(r);
    }
    QVERIFY(steel > 0);
    MainForm main;
    main.show();
    QVERIFY(QTest::qWaitForWindowExposed(&main));
    MemberForm* member = main.ShowMemberFormCentred();
    auto* grid = Child<ProfileGrid>(member, "Flex");
    ClickRow(grid, steel);
    const QString picked = Q(rows[static_cast<std::size_t>(steel)][0]);
    auto* filter = Child<QLineEdit>(member, "FilterBox");

    // Shown: it stays current, whichever rows come before it.
    filter->setText(QStringLiteral("矩形"));
    QCOMPARE(CurrentId(grid), picked);
    // Hidden: nothing is current (no other profile slips in) ...
    filter->setText(QStringLiteral("6063"));
    QVERIFY(grid->rowCount() > 0);
    QCOMPARE(grid->currentRow(), -1);
    QVERIFY(!member->CurrentProfile());
    // ... until it is shown again: found by its size however it is typed.
    for (const char* size : {"60x40", "60*40", "60×40"}) {
      filter->setText(QString::fromUtf8(size));
      QCOMPARE(CurrentId(grid), picked);
    }
    filter->setText(QString());
    QCOMPARE(CurrentId(grid), picked);
    QCOMPARE(Setting("v-profile"), picked);
  }

 private:
  std::unique_ptr<MessageCapture> capture_;
};

QTEST_MAIN(ProfileSelectionTest)
#include "profile_selection_test.moc"
