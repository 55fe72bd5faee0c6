// What the desktop program tells about itself (the title bar, the About box)
// and the Chinese of Qt's own texts: the buttons of message boxes, the
// context menus of edit boxes.
#pragma once

#include <QString>

namespace nq::ui {

// The main window's caption: the program title followed by "V" and the
// version, "NorquillV1.0".
QString MainWindowTitle();
// "V" and the version, as the About box shows it.
QString VersionCaption();
// The build date, "YYYY-MM-DD".
QString BuildDateText();

// Loads Qt's Simplified-Chinese translations (qtbase_zh_CN, from the Qt
// installation's translations folder, else from a "translations" folder
// beside the program) into the application; false when none was found, and
// Qt's texts then stay English. Call once after the QApplication exists.
bool InstallQtTranslations();

}  // namespace nq::ui
