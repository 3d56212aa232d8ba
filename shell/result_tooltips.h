#pragma once

// The tooltips of the main dialog's eight result fields: the standard values
// of what the field holds, and the way to the context menu.

#include "platform/win32_ui.h"

// The tooltip window and its eight tools; the texts are asked when shown.
void add_result_tooltips(HWND dialog, HINSTANCE instance);

// Answers WM_NOTIFYFORMAT for a dialog with tooltips: their notifications
// come as wide structures (TTN_GETDISPINFOW), whether the dialog was made by
// the A calls (which would otherwise get TTN_GETDISPINFOA) or the W calls.
// Returns TRUE, as the dialog procedure does.
INT_PTR answer_notify_format(HWND dialog);

// Answers TTN_GETDISPINFOW for one of the fields; false for anything else.
bool answer_result_tooltip(HWND dialog, LPARAM notification);
