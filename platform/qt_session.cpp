#include "qt_session.h"

#include "trace/startup_trace.h"

#include <QApplication>
#include <QFontDatabase>
#include <QLibraryInfo>
#include <QLocale>
#include <QString>
#include <QStyleFactory>
#include <QTranslator>

namespace {

QApplication *g_application = nullptr;

// QApplication keeps references to these for its whole life.
int g_argc = 1;
char g_program_name[] = "adsr555";
char *g_argv[] = {g_program_name, nullptr};

constexpr const char *kFallbackTahoma = "/usr/share/wine/fonts/tahoma.ttf";

// Destroys the application at exit. Qt's per-thread data is gone by the time
// functions registered with atexit run, so this is a thread-local object of
// the main thread, made after the application: the exit sequence destroys it
// before the per-thread data of Qt that the application still needs.
struct SessionEnd {
  ~SessionEnd() {
    delete g_application;
    g_application = nullptr;
  }
};

} // namespace

void ensure_qt_session() {
  if (g_application || QApplication::instance()) {
    return;
  }
  g_application = new QApplication(g_argc, g_argv);
  QApplication::setApplicationName("adsr555");
  // Our dialogs run their own loops: a hidden last window must not end them.
  QApplication::setQuitOnLastWindowClosed(false);
  if (QStyle *style = QStyleFactory::create("Fusion")) {
    QApplication::setStyle(style);
  }
  // What Qt draws by itself (the save dialog's columns and buttons, the edit
  // fields' menus) speaks French like the rest of the program, whatever the
  // desktop's language.
  static QTranslator qt_words;
  if (qt_words.load(QLocale(QLocale::French), "qtbase", "_",
                    QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    QApplication::installTranslator(&qt_words);
  }
  thread_local SessionEnd session_end;
  mark_startup("Qt ready");
}

QString resolve_dialog_face(const QString &requested) {
  ensure_qt_session();
  if (QFontDatabase::families().contains(requested, Qt::CaseInsensitive)) {
    return requested;
  }
  if (requested.compare("Tahoma", Qt::CaseInsensitive) == 0) {
    static const QStringList loaded = [] {
      const int id = QFontDatabase::addApplicationFont(kFallbackTahoma);
      return id < 0 ? QStringList() : QFontDatabase::applicationFontFamilies(id);
    }();
    if (!loaded.isEmpty()) {
      return loaded.front();
    }
  }
  return QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
}
