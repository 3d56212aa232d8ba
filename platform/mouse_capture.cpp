// SetCapture, ReleaseCapture and GetCapture on Qt's mouse grab: the window
// that holds the capture gets the mouse's moves and its release wherever the
// pointer goes, and WM_CAPTURECHANGED when it loses it, to another window or
// to nobody.

#include "handles.h"
#include "win32_ui.h"

#include <QPointer>
#include <QWidget>

namespace {

QPointer<QWidget> g_captured;

QWidget *widget_from(HWND handle) { return qobject_cast<QWidget *>(any_window_from(handle)); }

// Tells the window that had the capture who has it now.
void tell_lost(QWidget *former, QWidget *taker) {
  if (former && former != taker) {
    SendMessageW(window_handle_for(former), WM_CAPTURECHANGED, 0,
                 taker ? LPARAM(window_handle_for(taker)) : 0);
  }
}

} // namespace

HWND SetCapture(HWND handle) {
  QWidget *widget = widget_from(handle);
  const QPointer<QWidget> former = g_captured;
  if (!widget || !widget->isVisible()) {
    return nullptr;
  }
  if (former && former != widget) {
    former->releaseMouse();
  }
  g_captured = widget;
  widget->grabMouse();
  tell_lost(former, widget);
  return former ? window_handle_for(former) : nullptr;
}

BOOL ReleaseCapture() {
  const QPointer<QWidget> former = g_captured;
  g_captured = nullptr;
  if (former) {
    former->releaseMouse();
    tell_lost(former, nullptr);
  }
  return TRUE;
}

HWND GetCapture() { return g_captured ? window_handle_for(g_captured) : nullptr; }
