// MessageBoxA: one OK button, modal to its owner only, in a loop of its own.

#include "message_box.h"

#include "dialog_window.h"
#include "handles.h"
#include "modal_loop.h"
#include "qt_session.h"
#include "text_1252.h"

#include <QEventLoop>

#include <algorithm>

namespace {

constexpr int kFailed = 0;
constexpr const char *kDefaultCaption = "Error"; // what the system shows for a null caption

std::vector<OpenBox> &boxes() {
  static std::vector<OpenBox> list;
  return list;
}

} // namespace

const std::vector<OpenBox> &open_boxes() { return boxes(); }

int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT) {
  DialogWindow *owner_window = owner ? dialog_from(owner) : nullptr;
  if (owner && !owner_window)
    return kFailed;
  ensure_qt_session();

  const QByteArray text_bytes(text ? text : "");
  const QByteArray caption_bytes(caption ? caption : kDefaultCaption);
  QMessageBox box(owner_window);
  box.setTextFormat(Qt::PlainText);
  box.setText(from_1252(text_bytes));
  box.setWindowTitle(from_1252(caption_bytes));
  box.setIcon(QMessageBox::NoIcon);
  box.setStandardButtons(QMessageBox::Ok);
  box.setEscapeButton(QMessageBox::Ok);
  // Window-modal blocks the owner alone; with no owner nothing is blocked.
  box.setWindowModality(owner_window ? Qt::WindowModal : Qt::NonModal);

  boxes().push_back(OpenBox{&box, owner, text_bytes, caption_bytes});
  QEventLoop loop;
  QObject::connect(&box, &QMessageBox::finished, &loop, [&loop] { loop.exit(); });
  box.show();
  run_modal_loop(loop);
  std::erase_if(boxes(), [&box](const OpenBox &open) { return open.box == &box; });
  return IDOK;
}
