#include "qt_session.h"

#include <QApplication>
#include <QFontDatabase>
#include <QString>
#include <QStyleFactory>

#include <cstdlib>

namespace {

QApplication *g_application = nullptr;

// QApplication keeps references to these for its whole life.
int g_argc = 1;
char g_program_name[] = "adsr555";
char *g_argv[] = {g_program_name, nullptr};

constexpr const char *kFallbackTahoma = "/usr/share/wine/fonts/tahoma.ttf";

void tear_down_qt_session() {
  // Dialogs left open would outlive the application they belong to.
  delete g_application;
  g_application = nullptr;
}

} // namespace

void ensure_qt_session() {
  if (g_application || QApplication::instance())
    return;
  g_application = new QApplication(g_argc, g_argv);
  QApplication::setApplicationName("adsr555");
  // Our dialogs run their own loops: a hidden last window must not end them.
  QApplication::setQuitOnLastWindowClosed(false);
  if (QStyle *style = QStyleFactory::create("Fusion"))
    QApplication::setStyle(style);
  std::atexit(tear_down_qt_session);
}

QString resolve_dialog_face(const QString &requested) {
  ensure_qt_session();
  if (QFontDatabase::families().contains(requested, Qt::CaseInsensitive))
    return requested;
  if (requested.compare("Tahoma", Qt::CaseInsensitive) == 0) {
    static const QStringList loaded = [] {
      const int id = QFontDatabase::addApplicationFont(kFallbackTahoma);
      return id < 0 ? QStringList() : QFontDatabase::applicationFontFamilies(id);
    }();
    if (!loaded.isEmpty())
      return loaded.front();
  }
  return QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
}
