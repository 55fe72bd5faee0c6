#include "ui/program_info.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QTranslator>

#include "core/build_info.h"
#include "ui/window_services.h"

namespace nq::ui {

QString MainWindowTitle() { return ApplicationTitle() + VersionCaption(); }

QString VersionCaption() { return QStringLiteral("V") + QString::fromUtf8(ProgramVersion()); }

QString BuildDateText() { return QString::fromUtf8(BuildDate()); }

bool InstallQtTranslations() {
  QCoreApplication* app = QCoreApplication::instance();
  if (!app) return false;
  const QString folders[] = {
      QLibraryInfo::path(QLibraryInfo::TranslationsPath),
      QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("translations")),
  };
  for (const QString& folder : folders) {
    auto* translator = new QTranslator(app);
    if (translator->load(QStringLiteral("qtbase_zh_CN"), folder) &&
        QCoreApplication::installTranslator(translator)) {
      return true;
    }
    delete translator;
  }
  return false;
}

}  // namespace nq::ui
