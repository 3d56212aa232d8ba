// GetSaveFileNameW counts in wide characters: a character beyond U+FFFF is
// one wchar_t here but two UTF-16 units in Qt, and a count taken in one and
// used in the other steps past the filter list's texts or misplaces the
// offsets into the path it returns.

#include "platform/popups.h"
#include "platform/qt_session.h"
#include "tests/platform/dialog_fixture.h"
#include "win32_ui.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QStandardPaths>

#include <string>

namespace {

TEST(SaveFileDialog, CountsWideCharactersBeyondTheBasicPlane) {
  pt::Watchdog watchdog(std::chrono::seconds(30), "save-file dialog");
  ensure_qt_session();
  // A G clef (U+1D11E) in a type's name and in the file's name.
  const wchar_t filter[] = L"Partition \U0001D11E\0*.txt\0Tableur (*.csv)\0*.csv\0";
  wchar_t file[260] = L"m\U0001D11E.txt";
  OPENFILENAMEW asked{};
  asked.lStructSize = sizeof asked;
  asked.lpstrFilter = filter;
  asked.nFilterIndex = 1;
  asked.lpstrFile = file;
  asked.nMaxFile = 260;

  QStringList shown;
  pt::run_soon([&] {
    ASSERT_TRUE(pt::wait_until(pt::save_dialog_open));
    shown = open_file_dialogs().back()->nameFilters();
    pt::save_as(testing::TempDir() + "cl\xF0\x9D\x84\x9E"
                                     "f.csv",
                1);
  });
  ASSERT_TRUE(GetSaveFileNameW(&asked));
  EXPECT_EQ(shown, QStringList({QString::fromWCharArray(L"Partition \U0001D11E (*.txt)"),
                                QStringLiteral("Tableur (*.csv)")}));
  EXPECT_EQ(asked.nFilterIndex, 2u);
  EXPECT_EQ(std::wstring(file + asked.nFileOffset), L"cl\U0001D11Ef.csv");
  EXPECT_EQ(std::wstring(file + asked.nFileExtension), L"csv");
}

// Qt's own words in the dialog speak French; the dialog opens in the user's
// documents, then in the folder last saved in.
TEST(SaveFileDialog, SpeaksFrenchAndStartsInTheDocumentsThenTheLastFolder) {
  pt::Watchdog watchdog(std::chrono::seconds(30), "save-file dialog");
  ensure_qt_session();
  EXPECT_EQ(QCoreApplication::translate("QFileSystemModel", "Name"), QStringLiteral("Nom"));
  EXPECT_EQ(QCoreApplication::translate("QFileSystemModel", "Size"), QStringLiteral("Taille"));

  const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  QDir().mkpath(documents);
  const QString elsewhere = QString::fromStdString(testing::TempDir()) + "dernier-dossier";
  QDir().mkpath(elsewhere);
  QStringList started_in;
  for (const QString &target : {elsewhere + "/a.csv", elsewhere + "/b.csv"}) {
    wchar_t file[260] = L"pieces.csv";
    OPENFILENAMEW asked{};
    asked.lStructSize = sizeof asked;
    asked.lpstrFile = file;
    asked.nMaxFile = 260;
    pt::run_soon([&] {
      ASSERT_TRUE(pt::wait_until(pt::save_dialog_open));
      started_in << QDir(open_file_dialogs().back()->directory()).absolutePath();
      pt::save_as(target.toStdString(), 0);
    });
    ASSERT_TRUE(GetSaveFileNameW(&asked));
  }
  ASSERT_EQ(started_in.size(), 2);
  // The first: the documents, unless an earlier test in this process saved.
  if (started_in[0] != QDir(elsewhere).absolutePath()) {
    EXPECT_EQ(started_in[0], QDir(documents).absolutePath());
  }
  EXPECT_EQ(started_in[1], QDir(elsewhere).absolutePath());
}

} // namespace
