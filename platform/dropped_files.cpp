// Files dropped on a dialog from the desktop's file manager: WM_DROPFILES to
// the dialog, wherever on it they fall, its controls included (an edit field
// would otherwise take a file's address as text).

#include "dialog_window.h"
#include "handles.h"
#include "win32_ui.h"

#include <QDir>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace {

// Each HDROP maps to the paths of one drop, held from the drop until DragFinish erases them; a
// function-local static, so the map exists before the first use from any caller.
std::map<HDROP, std::vector<std::wstring>> &drops() {
  static std::map<HDROP, std::vector<std::wstring>> held;
  return held;
}

// Drop handles are plain numbers, not addresses: each drop adds 4 before use, so the first drop is
// 0x40000004, the next 0x40000008.
UINT_PTR g_last_drop = 0x40000000;

// Keeps only local-file URLs, turned into native paths; an empty result (no data, or only remote
// URLs) makes the filter decline the drag or drop.
std::vector<std::wstring> local_files(const QMimeData *data) {
  std::vector<std::wstring> files;
  if (data && data->hasUrls()) {
    for (const QUrl &url : data->urls()) {
      if (url.isLocalFile()) {
        files.push_back(QDir::toNativeSeparators(url.toLocalFile()).toStdWString());
      }
    }
  }
  return files;
}

// Installed as an event filter on the dialog and on its controls, so a drop on any control reaches
// the dialog's procedure instead of the control; parented to the dialog, so it is deleted with it.
class DropTarget : public QObject {
public:
  DropTarget(DialogWindow *dialog) : QObject(dialog), dialog_(dialog) {}

protected:
  bool eventFilter(QObject *, QEvent *event) override {
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
      auto *drag = static_cast<QDropEvent *>(event);
      // Returning false leaves a drag without local files to the widget's own handling.
      if (local_files(drag->mimeData()).empty()) {
        return false;
      }
      drag->acceptProposedAction();
      return true;
    }
    case QEvent::Drop: {
      auto *drop = static_cast<QDropEvent *>(event);
      std::vector<std::wstring> files = local_files(drop->mimeData());
      if (files.empty()) {
        return false;
      }
      drop->acceptProposedAction();
      // A fresh handle for each drop, so the file lists of two drops never mix.
      const HDROP handle = reinterpret_cast<HDROP>(g_last_drop += 4);
      drops()[handle] = std::move(files);
      // Sent synchronously: the procedure reads the paths with DragQueryFileW during this call and
      // releases them with DragFinish.
      dialog_->send(WM_DROPFILES, reinterpret_cast<WPARAM>(handle), 0);
      return true;
    }
    default:
      return false;
    }
  }

private:
  DialogWindow *dialog_;
};

} // namespace

void DragAcceptFiles(HWND window, BOOL accept) {
  DialogWindow *dialog = dialog_from(window);
  if (!dialog) {
    return;
  }
  // No meta-object of its own: found by its C++ type, not qobject_cast.
  DropTarget *target = nullptr;
  // The install path returns early when a target exists, so at most one is found here.
  for (QObject *child : dialog->children()) {
    if (auto *found = dynamic_cast<DropTarget *>(child)) {
      target = found;
    }
  }
  if (!accept) {
    // Deleting the filter object also removes it from every object it watched; delete of a null
    // target does nothing.
    delete target;
    dialog->setAcceptDrops(false);
    return;
  }
  if (target) {
    return;
  }
  target = new DropTarget(dialog);
  dialog->setAcceptDrops(true);
  dialog->installEventFilter(target);
  // Covers only the controls the dialog holds at this moment.
  for (QWidget *control : dialog->findChildren<QWidget *>()) {
    control->installEventFilter(target);
  }
}

UINT DragQueryFileW(HDROP drop, UINT index, LPWSTR file, UINT size) {
  const auto found = drops().find(drop);
  if (found == drops().end()) {
    return 0;
  }
  const std::vector<std::wstring> &files = found->second;
  // An index of 0xFFFFFFFF asks for the number of files, not for a path.
  if (index == 0xFFFFFFFF) {
    return UINT(files.size());
  }
  if (index >= files.size()) {
    return 0;
  }
  const std::wstring &path = files[index];
  // With no buffer, the result is the path's length without its terminator, so a caller can size
  // one.
  if (!file || size == 0) {
    return UINT(path.size());
  }
  // Room is kept for the terminator: a 10-character path into size 5 copies 4 characters, writes 0
  // at file[4] and returns 4.
  const std::size_t copied = std::min<std::size_t>(path.size(), size - 1);
  std::copy_n(path.begin(), copied, file);
  file[copied] = 0;
  return UINT(copied);
}

// Once erased, every query on this handle returns 0.
void DragFinish(HDROP drop) { drops().erase(drop); }
