#include "dialog_window.h"

#include "accessibility.h"
#include "control_classes.h"
#include "gdi.h"
#include "handles.h"
#include "modal_loop.h"
#include "module_resources.h"
#include "resfile/window_styles.h"
#include "text_1252.h"
#include "trace/startup_trace.h"

#include <QApplication>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QCursor>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QResizeEvent>
#include <QScreen>
#include <QWindow>

namespace {

constexpr WPARAM kMouseLeftButton = 0x0001; // MK_LBUTTON
constexpr WPARAM kMouseShift = 0x0004;      // MK_SHIFT
constexpr WPARAM kMouseControl = 0x0008;    // MK_CONTROL
constexpr WPARAM kIconBig = ICON_BIG;
// The point of WM_CONTEXTMENU when a key asked for the menu: (-1, -1).
constexpr LPARAM kContextMenuFromKeyboard = -1;
// A right button held longer than this is no click for a context menu.
constexpr int kLongestRightPress = 10000; // milliseconds

LPARAM point_param(QPoint point) {
  return LPARAM(WORD(std::int16_t(point.x())) | (UINT_PTR(WORD(std::int16_t(point.y()))) << 16));
}

Qt::WindowFlags frame_flags(std::uint32_t window_style) {
  const bool popup = window_style & style::kPopup;
  const bool child = window_style & style::kChild;
  // A window that is neither popup nor child is overlapped, and the system
  // gives every overlapped window a caption.
  const bool caption = (!popup && !child) || (window_style & style::kCaption) == style::kCaption;
  if (!caption) {
    const bool bordered =
        window_style & (style::kBorder | style::kDialogFrame | style::kDsModalFrame);
    return Qt::Dialog | (bordered ? Qt::WindowFlags() : Qt::FramelessWindowHint);
  }
  Qt::WindowFlags flags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
  if (window_style & style::kSystemMenu) {
    flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
  }
  // A window sized by its frame may offer to fill the screen.
  if ((window_style & style::kThickFrame) && (window_style & style::kMaximizeBox)) {
    flags |= Qt::WindowMaximizeButtonHint;
  }
  return flags;
}

// The frame the system puts around a client area for a window style: the
// caption's height and the width of each side, at 96 dots per inch.
struct FrameSize {
  int side = 0;
  int caption = 0;
};
constexpr int kCaptionHeight = 19;   // SM_CYCAPTION
constexpr int kDialogFrameWidth = 3; // SM_CXFIXEDFRAME
constexpr int kBorderWidth = 1;      // SM_CXBORDER

FrameSize frame_for(std::uint32_t window_style) {
  FrameSize frame;
  if ((window_style & style::kCaption) == style::kCaption) {
    frame.caption = kCaptionHeight;
  }
  if (window_style & (style::kDialogFrame | style::kDsModalFrame)) {
    frame.side = kDialogFrameWidth;
  } else if (window_style & style::kBorder) {
    frame.side = kBorderWidth;
  }
  return frame;
}

// The client size of a dialog window. The dialog manager sizes the window for
// the frame that the template's style asks for; a window that is neither
// popup nor child then gets a caption besides, which the window's size does
// not make room for: it comes out of the client area.
QSize client_size(const QSize &template_pixels, std::uint32_t window_style, qreal scale) {
  std::uint32_t shown_style = window_style;
  if (!(window_style & (style::kPopup | style::kChild))) {
    shown_style |= style::kCaption;
  }
  const FrameSize asked = frame_for(window_style);
  const FrameSize shown = frame_for(shown_style);
  const int dpi = screen_dpi();
  const int width = template_pixels.width() + mul_div(2 * (asked.side - shown.side), dpi, 96);
  const int height =
      template_pixels.height() +
      mul_div(2 * (asked.side - shown.side) + asked.caption - shown.caption, dpi, 96);
  return QSize(std::max(1, to_logical(width, scale)), std::max(1, to_logical(height, scale)));
}

} // namespace

DialogWindow::DialogWindow(int template_number, const res::DialogTemplate &dialog_template,
                           DLGPROC procedure, QWidget *owner, Modality modality)
    : QWidget(owner, frame_flags(dialog_template.style)), template_number_(template_number),
      procedure_(procedure), modality_(modality) {
  handle_ = register_dialog(this, this);
  setProperty(kDialogProperty, template_number);
  setAttribute(Qt::WA_QuitOnClose, false);
  font_ = make_dialog_font(QString::fromUtf16(dialog_template.typeface.data(),
                                              qsizetype(dialog_template.typeface.size())),
                           dialog_template.point_size, dialog_template.weight,
                           dialog_template.italic != 0);
  mark_startup("dialog font ready");
  setFont(font_.font);
  // Made at the primary screen's scale, whatever screen it shows on.
  shown_dpi_ = program_dpi(QGuiApplication::primaryScreen());
  shown_ratio_ = font_.scale;
  SetWindowTextA(handle_, to_1252(QString::fromUtf16(dialog_template.title.data(),
                                                     qsizetype(dialog_template.title.size())))
                              .constData());
  if (owner && modality == Modality::modal) {
    setWindowModality(Qt::WindowModal);
  }
  template_visible_ = dialog_template.style & style::kVisible;
  build_controls(dialog_template);
  install_accessibility();
  name_controls(template_number, dialog_template, controls_, font_.font);
  place(dialog_template);
  if (dialog_template.style & style::kDisabled) {
    setEnabled(false);
  }
  mark_startup("dialog built");
}

DialogWindow::~DialogWindow() {
  unregister_dialog(handle_);
  if (font_handle_) {
    DeleteObject(font_handle_);
  }
}

void DialogWindow::build_controls(const res::DialogTemplate &dialog_template) {
  // The toolkit lays an edit's text out in the application's font as the edit
  // is made, before the edit takes the dialog's font: made while the
  // application's font is the dialog's, the controls load no font that the
  // dialog never shows. What the toolkit draws by itself keeps its font.
  const QFont application_font = QApplication::font();
  QApplication::setFont(font_.font);
  for (const res::DialogItem &item : dialog_template.items) {
    const int id = item.id;
    const MadeControl made = make_control({
        .item = item,
        .rect = dialog_units_to_pixels(item.x, item.y, item.cx, item.cy, font_),
        .font = font_,
        .dialog = this,
        .notify = [this, id](WORD code) { command(id, code); },
        .user_edit = [this, id] { send(WM_FIELD_EDITED, WPARAM(id), 0); },
        .to_dialog = [this](UINT message, WPARAM wparam,
                            LPARAM lparam) { return send(message, wparam, lparam); },
    });
    made.outer->setVisible(item.style & style::kVisible);
    made.widget->setEnabled(!(item.style & style::kDisabled));
    controls_.push_back({id, made.widget, item.style});
  }
  QApplication::setFont(application_font);
}

void DialogWindow::place(const res::DialogTemplate &dialog_template) {
  const QRect client = dialog_units_to_device_pixels(dialog_template.x, dialog_template.y,
                                                     dialog_template.cx, dialog_template.cy, font_);
  const QSize size = client_size(client.size(), dialog_template.style, font_.scale);
  resizable_ = dialog_template.style & style::kThickFrame;
  if (resizable_) {
    resize(size);
    setMinimumSize(size);
  } else {
    setFixedSize(size);
  }
  const QScreen *screen = QGuiApplication::primaryScreen();
  if (dialog_template.style & style::kDsCenter) {
    const QRect work_area = screen ? screen->availableGeometry() : QRect(0, 0, 800, 600);
    move(work_area.center() - QPoint(width() / 2, height() / 2));
  } else {
    const QWidget *owner = parentWidget();
    const QPoint origin(to_logical(client.x(), font_.scale), to_logical(client.y(), font_.scale));
    move(owner ? owner->mapToGlobal(origin) : origin);
  }
}

const DialogControl *DialogWindow::control(int id) const {
  for (const DialogControl &control : controls_) {
    if (control.id == id) {
      return &control;
    }
  }
  return nullptr;
}

const DialogControl *DialogWindow::control_of(const QWidget *widget) const {
  for (const DialogControl &control : controls_) {
    if (control.widget == widget) {
      return &control;
    }
  }
  return nullptr;
}

LRESULT DialogWindow::send(UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_DPICHANGED) {
    return send_scale_change(wparam, lparam);
  }
  const INT_PTR handled = procedure_(handle_, message, wparam, lparam);
  if (handled) {
    return message == WM_INITDIALOG ? handled : std::exchange(message_result_, 0);
  }
  return default_handling(message, wparam, lparam);
}

// The procedure sizes the dialog for the new scale, as the system lets it
// whatever its frame; then its limits are those of the new scale.
LRESULT DialogWindow::send_scale_change(WPARAM wparam, LPARAM lparam) {
  setMinimumSize(1, 1);
  setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
  const INT_PTR handled = procedure_(handle_, WM_DPICHANGED, wparam, lparam);
  if (resizable_) {
    ask_size_limits();
  } else {
    setFixedSize(size());
  }
  return handled ? std::exchange(message_result_, 0) : 0;
}

void DialogWindow::command(int control, WORD code) {
  send(WM_COMMAND, MAKEWPARAM(WORD(control), code), 0);
}

LRESULT DialogWindow::default_handling(UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
  case WM_CLOSE:
    // The system's default for a dialog: closing is cancelling.
    command(IDCANCEL, BN_CLICKED);
    return 0;
  case WM_NCLBUTTONDOWN:
    if (wparam == HTCAPTION) {
      start_move();
    }
    return 0;
  case WM_GETFONT:
    if (!font_handle_) {
      font_handle_ = font_handle(font_.font);
    }
    return reinterpret_cast<LRESULT>(font_handle_);
  case WM_SETICON: {
    const HICON previous = wparam == kIconBig ? big_icon_ : small_icon_;
    set_icon(wparam, reinterpret_cast<HICON>(lparam));
    return reinterpret_cast<LRESULT>(previous);
  }
  }
  return 0;
}

void DialogWindow::set_icon(WPARAM kind, HICON icon) {
  (kind == kIconBig ? big_icon_ : small_icon_) = icon;
  const QIcon shown = icon_from(big_icon_ ? big_icon_ : small_icon_);
  setWindowIcon(shown);
}

void DialogWindow::focus_first_tab_stop() {
  for (const DialogControl &control : controls_) {
    if ((control.style & style::kTabStop) && control.widget->isEnabled() &&
        !control.widget->isHidden() && control.widget->focusPolicy() != Qt::NoFocus) {
      control.widget->setFocus(Qt::TabFocusReason);
      // A control that keeps a selection shows its whole text chosen, ready
      // to be typed over.
      const HWND handle = window_handle_for(control.widget);
      if (SendMessageW(handle, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL) {
        SendMessageW(handle, EM_SETSEL, 0, -1);
      }
      return;
    }
  }
}

void DialogWindow::run_modal_loop() {
  if (ended_) {
    return;
  }
  show();
  if (QGuiApplication::platformName() != QLatin1String("offscreen")) { // which cannot raise
    raise();
  }
  activateWindow();
  QEventLoop loop;
  loop_ = &loop;
  ::run_modal_loop(loop);
  loop_ = nullptr;
  hide();
}

void DialogWindow::ask_size_limits() {
  if (!resizable_) {
    return;
  }
  // Sizes in the message are outer ones, the frame included, as GetWindowRect gives them.
  const QSize frame = frameGeometry().size() - size();
  const QScreen *screen = QGuiApplication::primaryScreen();
  const QSize largest =
      screen ? screen->availableGeometry().size() : QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
  MINMAXINFO limits{};
  limits.ptMaxSize = POINT{largest.width(), largest.height()};
  limits.ptMinTrackSize = POINT{minimumWidth() + frame.width(), minimumHeight() + frame.height()};
  limits.ptMaxTrackSize = POINT{QWIDGETSIZE_MAX, QWIDGETSIZE_MAX};
  send(WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&limits));
  setMinimumSize(std::max(1, int(limits.ptMinTrackSize.x) - frame.width()),
                 std::max(1, int(limits.ptMinTrackSize.y) - frame.height()));
  setMaximumSize(
      std::clamp(int(limits.ptMaxTrackSize.x) - frame.width(), minimumWidth(), QWIDGETSIZE_MAX),
      std::clamp(int(limits.ptMaxTrackSize.y) - frame.height(), minimumHeight(), QWIDGETSIZE_MAX));
}

void DialogWindow::resizeEvent(QResizeEvent *event) {
  QWidget::resizeEvent(event);
  if (resizable_ && !destroyed_) {
    send(WM_SIZE, SIZE_RESTORED, MAKELPARAM(WORD(width()), WORD(height())));
  }
}

bool DialogWindow::event(QEvent *event) {
  const bool handled = QWidget::event(event);
  if (event->type() == QEvent::ScreenChangeInternal && !destroyed_) {
    follow_screen();
  }
  return handled;
}

void DialogWindow::watch_screen() {
  disconnect(screen_watch_);
  if (QScreen *shown_on = screen()) {
    screen_watch_ =
        connect(shown_on, &QScreen::logicalDotsPerInchChanged, this, [this] { follow_screen(); });
  }
}

void DialogWindow::follow_screen() {
  watch_screen();
  const int dpi = program_dpi(screen());
  const qreal ratio = screen() ? screen()->devicePixelRatio() : 1.0;
  if (dpi == shown_dpi_ && ratio == shown_ratio_) {
    return;
  }
  // The same window from the same top left, its client area following the
  // scale; the window manager's frame stays as it is.
  const QRect frame = frameGeometry();
  RECT suggested{frame.left(), frame.top(),
                 frame.right() + 1 + mul_div(width(), dpi, shown_dpi_) - width(),
                 frame.bottom() + 1 + mul_div(height(), dpi, shown_dpi_) - height()};
  shown_dpi_ = dpi;
  shown_ratio_ = ratio;
  send(WM_DPICHANGED, MAKEWPARAM(WORD(dpi), WORD(dpi)), reinterpret_cast<LPARAM>(&suggested));
}

void DialogWindow::show_modeless() {
  show();
  if (QGuiApplication::platformName() != QLatin1String("offscreen")) { // which cannot raise
    raise();
  }
  activateWindow();
}

void DialogWindow::destroy() {
  if (destroyed_) {
    return;
  }
  destroyed_ = true;
  destroy_owned();
  send(WM_DESTROY, 0, 0);
  unregister_dialog(handle_);
  hide();
  deleteLater();
}

void DialogWindow::destroy_owned() {
  for (DialogWindow *other : dialogs_in_opening_order()) {
    if (other->parentWidget() == this && !other->modal()) {
      other->destroy();
    }
  }
}

void DialogWindow::end(INT_PTR result) {
  ended_ = true;
  result_ = result;
  hide();
  // An outer dialog's loop ends only once the loops opened above it return.
  if (loop_) {
    loop_->exit();
  }
}

void DialogWindow::paintEvent(QPaintEvent *event) {
  mark_first_paint();
  QWidget::paintEvent(event);
}

void DialogWindow::keyPressEvent(QKeyEvent *event) {
  switch (event->key()) {
  case Qt::Key_Return:
  case Qt::Key_Enter:
    command(IDOK, BN_CLICKED);
    return;
  case Qt::Key_Escape:
    command(IDCANCEL, BN_CLICKED);
    return;
  case Qt::Key_Menu:
    ask_context_menu(kContextMenuFromKeyboard);
    return;
  case Qt::Key_F1:
    ask_help();
    return;
  case Qt::Key_F10:
    // Shift+F10 asks for the context menu, as the Menu key does.
    if (event->modifiers() & Qt::ShiftModifier) {
      ask_context_menu(kContextMenuFromKeyboard);
      return;
    }
    QWidget::keyPressEvent(event);
    return;
  default:
    QWidget::keyPressEvent(event);
  }
}

void DialogWindow::ask_help() {
  // About the control with the focus, as the system says it.
  const DialogControl *focused = control_of(QApplication::focusWidget());
  HELPINFO help{};
  help.cbSize = sizeof help;
  help.iContextType = HELPINFO_WINDOW;
  help.iCtrlId = focused ? focused->id : 0;
  const QPoint pointer = QCursor::pos();
  help.MousePos = POINT{pointer.x(), pointer.y()};
  send(WM_HELP, 0, reinterpret_cast<LPARAM>(&help));
}

void DialogWindow::contextMenuEvent(QContextMenuEvent *event) {
  // A right click gives the point on the screen.
  // The keys that ask for it (Menu, Shift+F10) are taken in keyPressEvent,
  // the same on every version of Qt; only the mouse is left.
  event->accept();
  if (event->reason() == QContextMenuEvent::Mouse) {
    ask_context_menu(point_param(event->globalPos()));
  }
}

void DialogWindow::ask_context_menu(LPARAM where) {
  // The system sends WM_CONTEXTMENU once the right button is up, and a menu
  // opened then takes the mouse; Qt asks on the press. So the message waits
  // for the event to end and for the button to come up.
  QPointer<DialogWindow> self(this);
  QMetaObject::invokeMethod(
      this,
      [self, where] {
        QDeadlineTimer limit(kLongestRightPress);
        while (self && (QGuiApplication::mouseButtons() & Qt::RightButton) && !limit.hasExpired()) {
          QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        }
        if (self && !self->ended_ && self->isVisible()) {
          self->send(WM_CONTEXTMENU, WPARAM(self->handle_), where);
        }
      },
      Qt::QueuedConnection);
}

void DialogWindow::closeEvent(QCloseEvent *event) {
  // The close box asks; only the procedure decides.
  event->ignore();
  if (!ended_) {
    send(WM_CLOSE, 0, 0);
  }
}

void DialogWindow::mousePressEvent(QMouseEvent *event) {
  if (event->button() != Qt::LeftButton) {
    return QWidget::mousePressEvent(event);
  }
  press_global_ = event->globalPosition().toPoint();
  press_window_position_ = pos();
  WPARAM keys = kMouseLeftButton;
  if (event->modifiers() & Qt::ShiftModifier) {
    keys |= kMouseShift;
  }
  if (event->modifiers() & Qt::ControlModifier) {
    keys |= kMouseControl;
  }
  send(WM_LBUTTONDOWN, keys, point_param(event->position().toPoint()));
}

void DialogWindow::mouseMoveEvent(QMouseEvent *event) {
  if (following_mouse_ && (event->buttons() & Qt::LeftButton)) {
    move(press_window_position_ + event->globalPosition().toPoint() - press_global_);
  } else {
    QWidget::mouseMoveEvent(event);
  }
}

void DialogWindow::mouseReleaseEvent(QMouseEvent *event) {
  if (event->button() == Qt::LeftButton) {
    following_mouse_ = false;
  }
  QWidget::mouseReleaseEvent(event);
}

void DialogWindow::start_move() {
  if (QWindow *window = windowHandle(); window && window->startSystemMove()) {
    return;
  }
  // No window manager to do it: follow the mouse ourselves while the button
  // that started the move is held.
  if (!(QGuiApplication::mouseButtons() & Qt::LeftButton)) {
    return;
  }
  following_mouse_ = true;
}
