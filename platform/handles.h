#pragma once

// Window and icon handles. A handle is a number that names an object while it
// lives; a dead or unknown handle finds nothing, so a call given one fails
// instead of touching freed memory.

#include "win32.h"

#include <QIcon>

#include <vector>

class DialogWindow;
class QObject;
class QTimer;

// A dialog is given both as itself and as the object whose death clears the
// entry: the table needs nothing of the dialog's class but its name, so the
// dialog can build on the table without the table building on the dialog.
HWND register_dialog(DialogWindow *dialog, QObject *object);
void unregister_dialog(HWND handle);
DialogWindow *dialog_from(HWND handle);
// The living dialogs, in opening order.
std::vector<DialogWindow *> dialogs_in_opening_order();

// The same icon group gives the same handle every time, as the system's
// shared icons do.
HICON icon_handle_for(const QIcon &icon, std::uint32_t key);
QIcon icon_from(HICON handle);

// Windows other than dialogs: controls once a handle was asked for them,
// windows of registered classes, tooltips. The same object keeps its handle.
HWND window_handle_for(QObject *window);
QObject *window_from(HWND handle);
// A dialog or any other window, as the object behind it.
QObject *any_window_from(HWND handle);

// The window's timer of that id (SetTimer), if it has one.
QTimer *window_timer(HWND window, UINT_PTR id);
