// The calls on windows by handle: controls of a dialog, windows of
// registered classes and their painting, wide texts of fields and titles.

#include "dialog_window.h"
#include "gdi.h"
#include "handles.h"
#include "message_controls.h"
#include "win32_ui.h"
#include "window_messages.h"

#include <QApplication>
#include <QPointer>
#include <QWidget>

#include <vector>

namespace {

QWidget *widget_from(HWND handle) { return qobject_cast<QWidget *>(any_window_from(handle)); }

// The widget whose paint event is running, so that BeginPaint draws on it.
QPointer<QWidget> g_painting;

} // namespace

void paint_class_window(QWidget *window, const std::function<void()> &paint) {
  const QPointer<QWidget> outer = g_painting;
  g_painting = window;
  paint();
  g_painting = outer;
}

HWND GetDlgItem(HWND dialog, int control) {
  DialogWindow *window = dialog_from(dialog);
  const DialogControl *found = window ? window->control(control) : nullptr;
  return found ? window_handle_for(found->widget) : nullptr;
}

HWND GetParent(HWND handle) {
  QObject *object = window_from(handle);
  QWidget *widget = qobject_cast<QWidget *>(object);
  if (!widget) {
    return nullptr;
  }
  // A control's dialog is the window it sits in, whatever frame is between.
  if (auto *dialog = dynamic_cast<DialogWindow *>(widget->window()); dialog && dialog != widget) {
    return dialog->handle();
  }
  return nullptr;
}

HWND GetAncestor(HWND handle, UINT flags) {
  if (flags != GA_ROOT) {
    return nullptr;
  }
  if (dialog_from(handle)) {
    return handle;
  }
  return GetParent(handle);
}

BOOL EnumChildWindows(HWND parent, WNDENUMPROC procedure, LPARAM lparam) {
  const DialogWindow *dialog = dialog_from(parent);
  if (!dialog || !procedure) {
    return FALSE;
  }
  // A copy: the procedure may change the dialog.
  const std::vector<DialogControl> controls = dialog->controls();
  for (const DialogControl &control : controls) {
    if (const HWND child = window_handle_for(control.widget); child && !procedure(child, lparam)) {
      break;
    }
  }
  return TRUE;
}

BOOL EnableWindow(HWND handle, BOOL enable) {
  QWidget *widget = widget_from(handle);
  if (!widget) {
    return FALSE;
  }
  const bool was_disabled = !widget->isEnabled();
  widget->setEnabled(enable != FALSE);
  return was_disabled ? TRUE : FALSE;
}

HWND SetFocus(HWND handle) {
  QWidget *widget = widget_from(handle);
  QWidget *previous = QApplication::focusWidget();
  if (!widget || widget->focusPolicy() == Qt::NoFocus) {
    return nullptr;
  }
  widget->setFocus(Qt::OtherFocusReason);
  return previous ? window_handle_for(previous) : nullptr;
}

BOOL IsWindowEnabled(HWND handle) {
  QWidget *widget = widget_from(handle);
  return widget && widget->isEnabled() ? TRUE : FALSE;
}

BOOL DestroyWindow(HWND handle) {
  // A modal dialog is ended by EndDialog; a modeless one goes here.
  if (DialogWindow *dialog = dialog_from(handle)) {
    if (dialog->modal()) {
      return FALSE;
    }
    dialog->destroy();
    return TRUE;
  }
  QObject *object = window_from(handle);
  if (!object) {
    return FALSE;
  }
  object->deleteLater();
  return TRUE;
}

LRESULT SendMessageW(HWND handle, UINT message, WPARAM wparam, LPARAM lparam) {
  if (DialogWindow *dialog = dialog_from(handle)) {
    return dialog->send(message, wparam, lparam);
  }
  QObject *object = window_from(handle);
  if (auto *answering = dynamic_cast<WindowMessages *>(object)) {
    return answering->window_message(message, wparam, lparam);
  }
  if (auto *widget = qobject_cast<QWidget *>(object)) {
    return default_window_message(widget, message, wparam, lparam);
  }
  return 0;
}

LONG_PTR SetWindowLongPtrW(HWND handle, int index, LONG_PTR value) {
  DialogWindow *dialog = dialog_from(handle);
  if (!dialog || index != DWLP_MSGRESULT) {
    return 0;
  }
  return dialog->set_message_result(value);
}

BOOL MapDialogRect(HWND handle, RECT *rect) {
  const DialogWindow *dialog = dialog_from(handle);
  if (!dialog || !rect) {
    return FALSE;
  }
  // In the pixels of the layer's other calls (GetClientRect, SetWindowPos),
  // which are Qt's logical ones on a scaled desktop.
  const DialogFont &font = dialog->dialog_font();
  const QPoint near = dialog_units_to_pixels(rect->left, rect->top, 0, 0, font).topLeft();
  const QPoint far = dialog_units_to_pixels(rect->right, rect->bottom, 0, 0, font).topLeft();
  *rect = RECT{near.x(), near.y(), far.x(), far.y()};
  return TRUE;
}

LRESULT SendDlgItemMessageW(HWND dialog, int control, UINT message, WPARAM wparam, LPARAM lparam) {
  const HWND item = GetDlgItem(dialog, control);
  return item ? SendMessageW(item, message, wparam, lparam) : 0;
}

BOOL SetDlgItemTextW(HWND dialog, int control, LPCWSTR text) {
  const HWND item = GetDlgItem(dialog, control);
  return item ? BOOL(SendMessageW(item, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text))) : FALSE;
}

UINT GetDlgItemTextW(HWND dialog, int control, LPWSTR buffer, int size) {
  if (!buffer || size <= 0) {
    return 0;
  }
  buffer[0] = 0;
  const HWND item = GetDlgItem(dialog, control);
  return item ? UINT(SendMessageW(item, WM_GETTEXT, WPARAM(size), reinterpret_cast<LPARAM>(buffer)))
              : 0;
}

BOOL SetWindowTextW(HWND handle, LPCWSTR text) {
  DialogWindow *dialog = dialog_from(handle);
  if (!dialog) { // a control: its text is its own to keep
    return widget_from(handle) ? BOOL(SendMessageW(handle, WM_SETTEXT, 0, LPARAM(text))) : FALSE;
  }
  QString title = text_in(reinterpret_cast<LPARAM>(text));
  // Qt reads "[*]" in a title as a placeholder; a doubled one shows as itself.
  title.replace(QLatin1String("[*]"), QLatin1String("[*][*]"));
  dialog->setWindowTitle(title);
  return TRUE;
}

BOOL GetClientRect(HWND handle, RECT *rect) {
  QWidget *widget = widget_from(handle);
  if (!widget || !rect) {
    return FALSE;
  }
  *rect = RECT{0, 0, widget->width(), widget->height()};
  return TRUE;
}

BOOL ClientToScreen(HWND handle, POINT *point) {
  QWidget *widget = widget_from(handle);
  if (!widget || !point) {
    return FALSE;
  }
  const QPoint global = widget->mapToGlobal(QPoint(point->x, point->y));
  *point = POINT{global.x(), global.y()};
  return TRUE;
}

BOOL ScreenToClient(HWND handle, POINT *point) {
  QWidget *widget = widget_from(handle);
  if (!widget || !point) {
    return FALSE;
  }
  const QPoint local = widget->mapFromGlobal(QPoint(point->x, point->y));
  *point = POINT{local.x(), local.y()};
  return TRUE;
}

BOOL InvalidateRect(HWND handle, const RECT *rect, BOOL) {
  QWidget *widget = widget_from(handle);
  if (!widget) {
    return FALSE;
  }
  if (rect) {
    widget->update(QRect(QPoint(rect->left, rect->top), QPoint(rect->right - 1, rect->bottom - 1)));
  } else {
    widget->update();
  }
  return TRUE;
}

BOOL UpdateWindow(HWND handle) {
  QWidget *widget = widget_from(handle);
  if (!widget) {
    return FALSE;
  }
  widget->repaint();
  return TRUE;
}

HDC BeginPaint(HWND handle, PAINTSTRUCT *paint) {
  QWidget *widget = widget_from(handle);
  if (!widget || !paint) {
    return nullptr;
  }
  *paint = PAINTSTRUCT{};
  paint->rcPaint = RECT{0, 0, widget->width(), widget->height()};
  paint->fErase = TRUE;
  // Outside its paint event a widget cannot be drawn on: the context then
  // draws nothing, as on a window that needs no painting.
  paint->hdc = g_painting == widget ? open_paint_dc(widget) : CreateCompatibleDC(nullptr);
  return paint->hdc;
}

BOOL EndPaint(HWND, const PAINTSTRUCT *paint) {
  if (!paint) {
    return FALSE;
  }
  close_paint_dc(paint->hdc);
  return TRUE;
}
