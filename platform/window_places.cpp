// Where windows stand: shown or hidden, on top, their outer rectangles, and
// the screens they stand on with their work areas. Pixels are those of the
// layer's other calls (GetClientRect, ClientToScreen).

#include "controls.h"
#include "dialog_window.h"
#include "handles.h"
#include "win32_ui.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <limits>

namespace {

constexpr DWORD kPrimaryMonitor = 0x0001; // MONITORINFOF_PRIMARY

QWidget *widget_from(HWND handle) { return qobject_cast<QWidget *>(any_window_from(handle)); }

RECT rect_of(const QRect &rect) {
  return RECT{rect.left(), rect.top(), rect.left() + rect.width(), rect.top() + rect.height()};
}

QRect qrect_of(const RECT &rect) {
  return QRect(QPoint(rect.left, rect.top), QSize(rect.right - rect.left, rect.bottom - rect.top));
}

// A screen's handle is its place in Qt's list, from 1, while that list stands.
HMONITOR monitor_handle(const QScreen *screen) {
  const QList<QScreen *> screens = QGuiApplication::screens();
  const qsizetype index = screens.indexOf(const_cast<QScreen *>(screen));
  return index < 0 ? nullptr : reinterpret_cast<HMONITOR>(UINT_PTR(index + 1));
}

QScreen *screen_of(HMONITOR monitor) {
  const QList<QScreen *> screens = QGuiApplication::screens();
  const UINT_PTR index = reinterpret_cast<UINT_PTR>(monitor);
  return index >= 1 && index <= UINT_PTR(screens.size()) ? screens[qsizetype(index - 1)] : nullptr;
}

long long squared_distance(const QRect &rect, const QPoint &point) {
  const long long dx = point.x() < rect.left()    ? rect.left() - point.x()
                       : point.x() > rect.right() ? point.x() - rect.right()
                                                  : 0;
  const long long dy = point.y() < rect.top()      ? rect.top() - point.y()
                       : point.y() > rect.bottom() ? point.y() - rect.bottom()
                                                   : 0;
  return dx * dx + dy * dy;
}

// What stands for a control on its dialog: the control, or the client edge
// drawn around it, which the system draws as part of the control's window.
QWidget *outer_of(QWidget *control) {
  QWidget *parent = control->parentWidget();
  return parent && dynamic_cast<ClientEdge *>(parent) ? parent : control;
}

} // namespace

BOOL ShowWindow(HWND handle, int show) {
  QWidget *widget = widget_from(handle);
  if (!widget) {
    return FALSE;
  }
  const BOOL was_visible = widget->isVisible() ? TRUE : FALSE;
  if (show == SW_HIDE) {
    widget->hide();
  } else if (auto *dialog = dynamic_cast<DialogWindow *>(widget); dialog && !dialog->modal()) {
    dialog->show_modeless();
  } else {
    widget->show();
  }
  return was_visible;
}

BOOL IsWindowVisible(HWND handle) {
  QWidget *widget = widget_from(handle);
  return widget && widget->isVisible() ? TRUE : FALSE;
}

BOOL SetForegroundWindow(HWND handle) {
  QWidget *widget = widget_from(handle);
  if (!widget || !widget->isVisible()) {
    return FALSE;
  }
  QWidget *window = widget->window();
  if (QGuiApplication::platformName() != QLatin1String("offscreen")) { // which cannot raise
    window->raise();
  }
  window->activateWindow();
  return TRUE;
}

BOOL GetWindowRect(HWND handle, RECT *rect) {
  QWidget *widget = widget_from(handle);
  if (!widget || !rect) {
    return FALSE;
  }
  if (widget->isWindow()) {
    *rect = rect_of(widget->frameGeometry());
    return TRUE;
  }
  QWidget *outer = outer_of(widget);
  *rect = rect_of(QRect(outer->mapToGlobal(QPoint(0, 0)), outer->size()));
  return TRUE;
}

namespace {

// A control moves within its dialog's client area; its edge, if it has one,
// moves with it and keeps it inside.
void place_control(QWidget *control, int x, int y, int width, int height, UINT flags) {
  QWidget *outer = outer_of(control);
  // A drop-down list's height is the opened list's, as in its template; the
  // box stays one line high.
  if (qobject_cast<QComboBox *>(control)) {
    height = control->sizeHint().height();
  }
  if (!(flags & SWP_NOSIZE)) {
    outer->resize(std::max(0, width), std::max(0, height));
  }
  outer->move(x, y);
  if (outer != control) {
    control->setGeometry(static_cast<QFrame *>(outer)->contentsRect());
  }
}

} // namespace

BOOL SetWindowPos(HWND handle, HWND, int x, int y, int width, int height, UINT flags) {
  QWidget *widget = widget_from(handle);
  if (!widget) {
    return FALSE;
  }
  if (!widget->isWindow()) {
    place_control(widget, x, y, width, height, flags);
    return TRUE;
  }
  if (!(flags & SWP_NOSIZE)) {
    // The size asked is the outer one; the frame keeps its own part of it.
    const QSize frame = widget->frameGeometry().size() - widget->size();
    widget->resize(std::max(1, width - frame.width()), std::max(1, height - frame.height()));
  }
  widget->move(x, y); // a window's position is its frame's
  if (!(flags & SWP_NOZORDER) && widget->isVisible() &&
      QGuiApplication::platformName() != QLatin1String("offscreen")) {
    widget->raise();
  }
  if (!(flags & SWP_NOACTIVATE) && widget->isVisible()) {
    widget->activateWindow();
  }
  return TRUE;
}

HMONITOR MonitorFromRect(const RECT *rect, DWORD flags) {
  if (!rect) {
    return nullptr;
  }
  const QRect asked = qrect_of(*rect);
  const QScreen *best = nullptr;
  long long best_area = 0;
  for (const QScreen *screen : QGuiApplication::screens()) {
    const QRect shared = screen->geometry().intersected(asked);
    const long long area = shared.isEmpty() ? 0 : 1LL * shared.width() * shared.height();
    if (area > best_area) {
      best = screen;
      best_area = area;
    }
  }
  if (best) {
    return monitor_handle(best);
  }
  if (flags == MONITOR_DEFAULTTOPRIMARY) {
    return monitor_handle(QGuiApplication::primaryScreen());
  }
  if (flags != MONITOR_DEFAULTTONEAREST) {
    return nullptr;
  }
  long long nearest = std::numeric_limits<long long>::max();
  for (const QScreen *screen : QGuiApplication::screens()) {
    const long long distance = squared_distance(screen->geometry(), asked.center());
    if (distance < nearest) {
      best = screen;
      nearest = distance;
    }
  }
  return monitor_handle(best);
}

HMONITOR MonitorFromWindow(HWND handle, DWORD flags) {
  RECT rect;
  if (!GetWindowRect(handle, &rect)) {
    return flags == MONITOR_DEFAULTTONULL ? nullptr
                                          : monitor_handle(QGuiApplication::primaryScreen());
  }
  return MonitorFromRect(&rect, flags);
}

BOOL GetMonitorInfoW(HMONITOR monitor, MONITORINFO *info) {
  const QScreen *screen = screen_of(monitor);
  if (!screen || !info || info->cbSize < sizeof(MONITORINFO)) {
    return FALSE;
  }
  info->rcMonitor = rect_of(screen->geometry());
  info->rcWork = rect_of(screen->availableGeometry());
  info->dwFlags = screen == QGuiApplication::primaryScreen() ? kPrimaryMonitor : 0;
  return TRUE;
}
