// GetSaveFileNameW and GetOpenFileNameW on Qt's own file dialog, in French
// like the program, with the system's question before a file is replaced.

#include "dialog_window.h"
#include "handles.h"
#include "modal_loop.h"
#include "popups.h"
#include "qt_session.h"
#include "win32_ui.h"

#include <QEventLoop>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QStandardPaths>

#include <algorithm>
#include <cwchar>

namespace {

// Holds the file dialogs that are running now, oldest first, and backs open_file_dialogs. A dialog
// is listed only while ask_path waits on it.
std::vector<QPointer<QFileDialog>> &shown() {
  static std::vector<QPointer<QFileDialog>> list;
  return list;
}

// Holds one entry of lpstrFilter as Qt shows it, plus the suffix that a typed name without
// extension takes while this entry is selected. The suffix is empty when the first pattern's
// suffix holds a wildcard.
struct Filter {
  QString qt_filter; // "Image SVG (*.svg)"
  QString suffix;    // "svg"
};

// One text of a list of zero-ended texts, and the step to the next. The step
// counts wide characters: a QString counts UTF-16 units, two for a character
// beyond U+FFFF, which is one wchar_t here.
QString text_at(LPCWSTR &at) {
  const std::size_t length = std::wcslen(at);
  const QString text = QString::fromWCharArray(at, qsizetype(length));
  at += length + 1;
  return text;
}

// lpstrFilter: a shown name, its patterns ("*.svg;*.svgz"), ... and an empty text.
std::vector<Filter> filters_of(LPCWSTR pairs) {
  std::vector<Filter> filters;
  // Pairs are read until an empty text. A name with no patterns after it ends the list, so a lone
  // trailing name is dropped.
  for (LPCWSTR at = pairs; at && *at;) {
    const QString name = text_at(at);
    if (!*at) {
      break;
    }
    const QString patterns = text_at(at);
    const QStringList each = patterns.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    // Only the first pattern gives the suffix: "*.svg;*.svgz" gives "svg". "*.*" gives "*", which
    // is cleared below, so no suffix is added.
    QString suffix = each.isEmpty() ? QString() : QFileInfo(each.front()).suffix();
    if (suffix.contains(QLatin1Char('*'))) {
      suffix.clear();
    }
    // A name that already shows its patterns in parentheses is kept as it is. Otherwise the
    // patterns are appended: "Image SVG" with "*.svg;*.svgz" becomes "Image SVG (*.svg *.svgz)".
    const QString qt_filter =
        name.contains(QLatin1Char('('))
            ? name
            : name + QLatin1String(" (") + each.join(QLatin1Char(' ')) + QLatin1Char(')');
    filters.push_back(Filter{qt_filter, suffix});
  }
  return filters;
}

// Holds the replace questions that are open now, oldest first, and backs open_replace_questions.
std::vector<QPointer<QMessageBox>> &questions() {
  static std::vector<QPointer<QMessageBox>> list;
  return list;
}

// Asks in a modal loop of its own, modal over the file dialog, and lists the box in questions()
// while it waits so the test support can answer it. The result is true only when "Oui" was
// clicked, so closing the box in any other way counts as no.
bool replace_confirmed(QWidget *parent, const QString &path) {
  QMessageBox question(parent);
  question.setWindowTitle(QStringLiteral("Enregistrer sous"));
  question.setTextFormat(Qt::PlainText);
  question.setText(QStringLiteral("%1 existe déjà.\nVoulez-vous le remplacer ?")
                       .arg(QFileInfo(path).fileName()));
  question.setIcon(QMessageBox::Warning);
  QPushButton *yes = question.addButton(QStringLiteral("Oui"), QMessageBox::YesRole);
  question.addButton(QStringLiteral("Non"), QMessageBox::NoRole);
  question.setWindowModality(Qt::WindowModal);
  QEventLoop loop;
  QObject::connect(&question, &QMessageBox::finished, &loop, [&loop] { loop.exit(); });
  questions().push_back(&question);
  question.show();
  run_modal_loop(loop);
  // Also drops entries whose box no longer exists, so the list holds no dead pointers.
  std::erase_if(questions(), [&question](const QPointer<QMessageBox> &open) {
    return !open || open == &question;
  });
  return question.clickedButton() == static_cast<QAbstractButton *>(yes);
}

// Runs the dialog in a loop of its own; the chosen path, or empty.
QString ask_path(QFileDialog &dialog) {
  // dialog.open() returns at once. This loop ends on finished, whichever way the dialog closes:
  // accept, reject or window close.
  QEventLoop loop;
  QObject::connect(&dialog, &QFileDialog::finished, &loop, [&loop] { loop.exit(); });
  shown().push_back(&dialog);
  dialog.open();
  run_modal_loop(loop);
  std::erase_if(shown(),
                [&dialog](const QPointer<QFileDialog> &open) { return !open || open == &dialog; });
  // Cancelling, or accepting with nothing selected, gives an empty path, and the caller reads that
  // as no choice.
  if (dialog.result() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
    return {};
  }
  return dialog.selectedFiles().front();
}

} // namespace

const std::vector<QPointer<QFileDialog>> &open_file_dialogs() { return shown(); }
const std::vector<QPointer<QMessageBox>> &open_replace_questions() { return questions(); }

namespace {

enum class Purpose { save, open };

BOOL ask_file(OPENFILENAMEW *file, Purpose purpose) {
  // The caller must give a buffer for the path. With none, or with room for zero characters, the
  // call fails before anything is shown.
  if (!file || !file->lpstrFile || file->nMaxFile == 0) {
    return FALSE;
  }
  const bool saving = purpose == Purpose::save;
  // An owner handle that names no dialog of this program fails the call. A null owner makes the
  // dialog modal to the whole application instead.
  DialogWindow *owner = file->hwndOwner ? dialog_from(file->hwndOwner) : nullptr;
  if (file->hwndOwner && !owner) {
    return FALSE;
  }
  ensure_qt_session();

  // Uses Qt's widget dialog and not the desktop's, so the French labels below apply to it.
  // Overwrite confirmation is left to replace_confirmed.
  QFileDialog dialog(owner);
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setOption(QFileDialog::DontConfirmOverwrite); // asked below, in French
  dialog.setAcceptMode(saving ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  dialog.setFileMode(saving ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  dialog.setWindowModality(owner ? Qt::WindowModal : Qt::ApplicationModal);
  const QString default_title =
      saving ? QStringLiteral("Enregistrer sous") : QStringLiteral("Ouvrir");
  dialog.setWindowTitle(file->lpstrTitle ? QString::fromWCharArray(file->lpstrTitle)
                                         : default_title);
  dialog.setLabelText(QFileDialog::LookIn, QStringLiteral("Dossier :"));
  dialog.setLabelText(QFileDialog::FileName, QStringLiteral("Nom du fichier :"));
  dialog.setLabelText(QFileDialog::FileType, QStringLiteral("Type :"));
  dialog.setLabelText(QFileDialog::Accept,
                      saving ? QStringLiteral("Enregistrer") : QStringLiteral("Ouvrir"));
  dialog.setLabelText(QFileDialog::Reject, QStringLiteral("Annuler"));

  const std::vector<Filter> filters = filters_of(file->lpstrFilter);
  QStringList names;
  for (const Filter &filter : filters) {
    names << filter.qt_filter;
  }
  if (!names.isEmpty()) {
    dialog.setNameFilters(names);
  }
  // nFilterIndex counts from 1, and values out of range are clamped into the list: with three
  // filters, 0 picks the first and 7 picks the third. With no filters the clamp still gives 1,
  // which is not used.
  const DWORD first =
      std::clamp<DWORD>(file->nFilterIndex, 1, DWORD(std::max<std::size_t>(filters.size(), 1)));
  if (!filters.empty()) {
    dialog.selectNameFilter(filters[first - 1].qt_filter);
    dialog.setDefaultSuffix(filters[first - 1].suffix);
  } else if (file->lpstrDefExt) {
    dialog.setDefaultSuffix(QString::fromWCharArray(file->lpstrDefExt));
  }
  // A name typed without extension takes the one of the type shown.
  QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog,
                   [&dialog, &filters](const QString &selected) {
                     for (const Filter &filter : filters) {
                       if (filter.qt_filter == selected) {
                         dialog.setDefaultSuffix(filter.suffix);
                       }
                     }
                   });
  // As the system does: the folder asked for, else the one last saved in,
  // else the user's documents.
  static QString last_folder;
  if (file->lpstrInitialDir) {
    dialog.setDirectory(QString::fromWCharArray(file->lpstrInitialDir));
  } else if (!last_folder.isEmpty() && QFileInfo(last_folder).isDir()) {
    dialog.setDirectory(last_folder);
  } else if (const QString documents =
                 QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
             QFileInfo(documents).isDir()) {
    dialog.setDirectory(documents);
  } else {
    dialog.setDirectory(QDir::homePath());
  }
  // The proposed name ends at its zero, or at the end of the caller's buffer.
  const std::size_t proposed = wcsnlen(file->lpstrFile, file->nMaxFile);
  if (proposed > 0) {
    dialog.selectFile(QString::fromWCharArray(file->lpstrFile, qsizetype(proposed)));
  }

  QString path;
  // Each "no" to the replace question reopens the same dialog with its state kept. Cancelling ends
  // the call with FALSE and leaves the caller's structure unchanged.
  for (;;) {
    path = ask_path(dialog);
    if (path.isEmpty()) {
      return FALSE;
    }
    if (!saving || !(file->Flags & OFN_OVERWRITEPROMPT) || !QFileInfo::exists(path) ||
        replace_confirmed(&dialog, path)) {
      break;
    }
  }

  const std::wstring chosen = QDir::toNativeSeparators(path).toStdWString();
  // The path must fit with its ending zero. If it does not, the call returns FALSE before any byte
  // of the buffer is written.
  if (chosen.size() + 1 > file->nMaxFile) {
    return FALSE;
  }
  std::copy(chosen.begin(), chosen.end(), file->lpstrFile);
  file->lpstrFile[chosen.size()] = 0;
  // The chosen type is written back counting from 1. A filter text not found in the list leaves
  // nFilterIndex as the caller gave it.
  const auto index = std::find(names.begin(), names.end(), dialog.selectedNameFilter());
  if (index != names.end()) {
    file->nFilterIndex = DWORD(index - names.begin()) + 1;
  }
  const QFileInfo info(path);
  last_folder = info.absolutePath();
  // Both offsets count wide characters into the written path. For "/home/u/a.svg" (13), the name
  // "a.svg" starts at 8 and "svg" at 10. With no suffix, nFileExtension points at the ending zero.
  // Only the last suffix counts: "a.tar.gz" gives "gz".
  file->nFileOffset = WORD(chosen.size() - info.fileName().toStdWString().size());
  file->nFileExtension = info.suffix().isEmpty()
                             ? WORD(chosen.size())
                             : WORD(chosen.size() - info.suffix().toStdWString().size());
  return TRUE;
}

} // namespace

// Saving accepts any name and asks before replacing when OFN_OVERWRITEPROMPT is set. Opening
// accepts only an existing file.
BOOL GetSaveFileNameW(OPENFILENAMEW *file) { return ask_file(file, Purpose::save); }

BOOL GetOpenFileNameW(OPENFILENAMEW *file) { return ask_file(file, Purpose::open); }
