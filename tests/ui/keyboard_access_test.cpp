// The keyboard reaches everything: no mnemonic (Alt+letter) used twice in
// one window, with every child window of the frame open at once; no two
// entries of a menu with the same one; every toolbar action also an entry
// of the menu bar with a mnemonic and a shortcut, no shortcut twice; the
// frame opens large enough for its largest window and remembers its size.
#include <QAbstractButton>
#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QToolBar>
#include <map>

#include "core/app_directory.h"
#include "core/ini_file.h"
#include "ui/main_form.h"
#include "ui/member_form.h"
#include "ui/profile_editor_form.h"
#include "ui/project_form.h"
#include "ui/project_types_form.h"
#include "ui/section_dialog.h"
#include "ui/wind_form.h"
#include "ui_test_support.h"

using namespace nq::ui;
using namespace nq::ui::test;

namespace {

// The mnemonic of a text ("文件(&F)" -> 'f'), 0 without one ("&&" is an
// ampersand).
QChar Mnemonic(const QString& text) {
  for (int i = 0; i + 1 < text.size(); ++i) {
    if (text[i] != QLatin1Char('&')) continue;
    if (text[i + 1] == QLatin1Char('&')) {
      ++i;
      continue;
    }
    return text[i + 1].toLower();
  }
  return {};
}

// Where each mnemonic of a window is used: its buttons, its labels that
// lead to a box, its group boxes and its menu bar's titles, of the
// widgets not hidden by themselves (the windows are all open).
std::multimap<QChar, QString> WindowMnemonics(QWidget* window) {
  std::multimap<QChar, QString> used;
  const auto note = [&used](const QString& text, const QString& where) {
    if (const QChar m = Mnemonic(text); !m.isNull()) used.emplace(m, where + QStringLiteral(" “") + text + QStringLiteral("”"));
  };
  for (QWidget* w : window->findChildren<QWidget*>()) {
    if (w->isHidden()) continue;
    if (auto* b = qobject_cast<QAbstractButton*>(w)) note(b->text(), b->objectName());
    if (auto* l = qobject_cast<QLabel*>(w); l && l->buddy()) note(l->text(), l->objectName());
    if (auto* g = qobject_cast<QGroupBox*>(w)) note(g->title(), g->objectName());
    if (auto* bar = qobject_cast<QMenuBar*>(w)) {
      for (QAction* a : bar->actions()) {
        if (a->isVisible()) note(a->text(), QStringLiteral("MenuBar"));
      }
    }
  }
  return used;
}

QString Duplicates(const std::multimap<QChar, QString>& used) {
  QString said;
  for (auto it = used.begin(); it != used.end(); it = used.upper_bound(it->first)) {
    if (used.count(it->first) < 2) continue;
    said += QStringLiteral("Alt+") + QString(it->first).toUpper() + QStringLiteral(":");
    for (auto [a, b] = used.equal_range(it->first); a != b; ++a) said += QLatin1Char(' ') + a->second;
    said += QLatin1Char('\n');
  }
  return said;
}

}  // namespace

class KeyboardAccessTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    UseFreshDataHome();
    capture_ = std::make_unique<MessageCapture>();
    nq::WriteIniValue(nq::SettingsPath(), "web", "url", "https://example.com/");
  }

  void noMnemonicTwiceInAWindow() {
    MainForm main;
    main.Start();
    main.ShowWindForm();
    main.ShowMemberFormCentred();
    main.ShowProfileEditor();
    main.ShowAboutForm();
    main.ShowManual();
    main.ShowProjectTypesForm();
    QVERIFY2(Duplicates(WindowMnemonics(&main)).isEmpty(), qPrintable(Duplicates(WindowMnemonics(&main))));

    // The dialogs are windows of their own.
    ProjectForm* project = main.ShowProjectForm();
    QVERIFY2(Duplicates(WindowMnemonics(project)).isEmpty(), qPrintable(Duplicates(WindowMnemonics(project))));
    project->close();
    auto* editor = static_cast<ProfileEditorForm*>(main.ProfileEditorHost().Form());
    editor->onSectionCalculator();
    auto* section = editor->findChild<SectionDialog*>(QStringLiteral("SectionDialog"));
    QVERIFY(section);
    QVERIFY2(Duplicates(WindowMnemonics(section)).isEmpty(), qPrintable(Duplicates(WindowMnemonics(section))));
    section->close();

    // Within each menu, each mnemonic once.
    for (QMenu* menu : main.menuBar()->findChildren<QMenu*>()) {
      emit menu->aboutToShow();
      std::multimap<QChar, QString> used;
      for (QAction* a : menu->actions()) {
        if (a->isVisible() && !a->isSeparator() && !Mnemonic(a->text()).isNull()) {
          used.emplace(Mnemonic(a->text()), a->text());
        }
      }
      QVERIFY2(Duplicates(used).isEmpty(), qPrintable(menu->objectName() + QLatin1Char('\n') + Duplicates(used)));
    }
  }

  void everyToolbarActionIsAMenuEntryWithMnemonicAndShortcut() {
    MainForm main;
    QList<QAction*> menuActions;
    for (QMenu* menu : main.menuBar()->findChildren<QMenu*>()) menuActions += menu->actions();
    std::map<QString, QString> shortcuts;
    for (QAction* a : menuActions) {
      if (a->isSeparator() || a->shortcut().isEmpty()) continue;
      const QString key = a->shortcut().toString();
      QVERIFY2(!shortcuts.count(key), qPrintable(key + QStringLiteral(": ") + shortcuts[key] + QStringLiteral(" / ") + a->text()));
      shortcuts[key] = a->text();
    }
    // Toolbar1's buttons by what they do: the menu entry doing the same.
    const std::map<QString, QString> sameAs = {
        {QStringLiteral("Toolbar1Action1"), QStringLiteral("ActionWindWindow")},
        {QStringLiteral("Toolbar1Action2"), QStringLiteral("ActionProfileDatabase")},
        {QStringLiteral("Toolbar1Action3"), QStringLiteral("ActionAbout")},
        {QStringLiteral("Toolbar1Action4"), QStringLiteral("ActionWebsite")},
        {QStringLiteral("Toolbar1Action5"), QStringLiteral("ActionQuit")}};
    for (QToolBar* toolbar : main.findChildren<QToolBar*>()) {
      for (QAction* a : toolbar->actions()) {
        const auto same = sameAs.find(a->objectName());
        QAction* entry = a;
        if (same != sameAs.end()) entry = main.menuBar()->findChild<QAction*>(same->second);
        QVERIFY2(entry && menuActions.contains(entry), qPrintable(a->objectName()));
        QVERIFY2(!Mnemonic(entry->text()).isNull(), qPrintable(entry->text()));
        QVERIFY2(!entry->shortcut().isEmpty(), qPrintable(entry->text()));
        // The toolbar's caption without the mnemonic.
        QVERIFY2(!a->iconText().contains(QLatin1Char('&')) && !a->iconText().contains(QLatin1Char('(')),
                 qPrintable(a->iconText()));
      }
    }
  }

  void frameFitsItsWindowsAndRemembersItsSize() {
    nq::WriteIniValue(nq::SettingsPath(), kLayoutSection, "MainForm", "");
    QSize left;
    {
      MainForm main;
      main.SetQuitHook([] {});
      // The default size holds the member window, the largest, whole.
      main.resize(TwipsToPixelsX(MainForm::kDefaultWidthTwips), TwipsToPixelsY(MainForm::kDefaultHeightTwips));
      main.show();
      QVERIFY(QTest::qWaitForWindowExposed(&main));
      main.ShowMemberFormCentred();
      const QRect member = main.MemberHost().SubWindow()->geometry();
      QVERIFY2(main.ClientArea()->rect().contains(member),
               qPrintable(QStringLiteral("%1x%2 in %3x%4")
                              .arg(member.width())
                              .arg(member.height())
                              .arg(main.ClientArea()->width())
                              .arg(main.ClientArea()->height())));
      main.showNormal();
      main.resize(main.size() + QSize(60, 40));
      left = main.size();
      QVERIFY(main.close());
    }
    MainForm again;
    again.Start();
    QVERIFY(!again.isMaximized());
    QCOMPARE(again.size(), left);
  }

 private:
  std::unique_ptr<MessageCapture> capture_;
};

QTEST_MAIN(KeyboardAccessTest)
#include "keyboard_access_test.moc"
