#pragma once

// Window and icon handles. A handle is a number that names an object while it
// lives; a dead or unknown handle finds nothing, so a call given one fails
// instead of touching freed memory.

#include "win32.h"

#include <QIcon>

#include <vector>

class DialogWindow;

HWND register_dialog(DialogWindow *dialog);
void unregister_dialog(HWND handle);
DialogWindow *dialog_from(HWND handle);
// The living dialogs, in opening order.
std::vector<DialogWindow *> dialogs_in_opening_order();

// The same icon group gives the same handle every time, as the system's
// shared icons do.
HICON icon_handle_for(const QIcon &icon, std::uint32_t key);
QIcon icon_from(HICON handle);
