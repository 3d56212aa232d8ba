// MessageBoxA: one OK button, modal to its owner only, in a loop of its own.

#include "message_box.h"

#include "dialog_window.h"
#include "handles.h"
#include "modal_loop.h"
#include "qt_session.h"
#include "text_1252.h"

#include "dialog_units.h"

#include <QEvent>
#include <QEventLoop>
#include <QFontDatabase>
#include <QFontMetrics>

#include <algorithm>

namespace {

constexpr int kFailed = 0;
constexpr const char *kDefaultCaption = "Error"; // what the system shows for a null caption

// The frame of a message box, at 96 dots per inch: caption height, and the
// room its caption needs beside the text: the small icon, the close button
// and a margin, each about a caption's height wide, and the frame's sides.
constexpr int kCaptionHeight = 19;
constexpr int kCaptionButtons = 3;
constexpr int kFrameSides = 2 * 3;

// A box is at least as wide as its whole caption, as the system sizes one:
// the caption is in the window manager's bold title font, here the system
// font made bold.
int caption_width(const QString &caption) {
  QFont title = QFontDatabase::systemFont(QFontDatabase::TitleFont);
  title.setBold(true);
  const int dpi = screen_dpi();
  return QFontMetrics(title).horizontalAdvance(caption) +
         to_logical(mul_div(kCaptionButtons * kCaptionHeight + kFrameSides, dpi, 96),
                    screen_scale());
}

// A message box that widens to fit its caption, about its centre, each time
// it is laid out: the toolkit sizes the box again, to its own idea of the
// caption's room, on each layout request, the first of which comes after the
// box is shown.
class CaptionedBox : public QMessageBox {
public:
  explicit CaptionedBox(QWidget *owner) : QMessageBox(owner) {}

protected:
  bool event(QEvent *event) override {
    const bool handled = QMessageBox::event(event);
    if (event->type() == QEvent::Show || event->type() == QEvent::LayoutRequest) {
      const int wanted = caption_width(windowTitle());
      if (width() < wanted) {
        move(x() - (wanted - width()) / 2, y());
        setFixedSize(wanted, height());
      }
    }
    return handled;
  }
};

std::vector<OpenBox> &boxes() {
  static std::vector<OpenBox> list;
  return list;
}

} // namespace

const std::vector<OpenBox> &open_boxes() { return boxes(); }

int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT) {
  DialogWindow *owner_window = owner ? dialog_from(owner) : nullptr;
  if (owner && !owner_window) {
    return kFailed;
  }
  ensure_qt_session();

  const QByteArray text_bytes(text ? text : "");
  const QByteArray caption_bytes(caption ? caption : kDefaultCaption);
  CaptionedBox box(owner_window);
  box.setTextFormat(Qt::PlainText);
  box.setText(from_1252(text_bytes));
  // A screen reader announces the box (an alert) with its text.
  box.setAccessibleName(from_1252(caption ? caption : kDefaultCaption));
  box.setAccessibleDescription(from_1252(text_bytes));
  box.setWindowTitle(from_1252(caption_bytes));
  box.setIcon(QMessageBox::NoIcon);
  box.setStandardButtons(QMessageBox::Ok);
  box.setEscapeButton(QMessageBox::Ok);
  // Window-modal blocks the owner alone; with no owner nothing is blocked.
  box.setWindowModality(owner_window ? Qt::WindowModal : Qt::NonModal);
  // Only a close button in the frame: a message box is neither minimised
  // nor maximised. (After the modality, which resets the window flags.)
  box.setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                     Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);

  boxes().push_back(OpenBox{&box, owner, text_bytes, caption_bytes});
  QEventLoop loop;
  QObject::connect(&box, &QMessageBox::finished, &loop, [&loop] { loop.exit(); });
  box.show();
  run_modal_loop(loop);
  std::erase_if(boxes(), [&box](const OpenBox &open) { return open.box == &box; });
  return IDOK;
}
