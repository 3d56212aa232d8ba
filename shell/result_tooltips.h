#pragma once

// The tooltips of the main dialog's eight result fields: the standard values
// of what the field holds, and the way to the context menu.

#include "engine/design_parts.h"
#include "platform/win32_ui.h"

#include <string>

// The tooltip window and its eight tools; the texts are asked when shown.
void add_result_tooltips(HWND dialog, HINSTANCE instance);

// Answers WM_NOTIFYFORMAT for a dialog with tooltips: their notifications
// come as wide structures (TTN_GETDISPINFOW), whether the dialog was made by
// the A calls (which would otherwise get TTN_GETDISPINFOA) or the W calls.
// Returns TRUE, as the dialog procedure does.
INT_PTR answer_notify_format(HWND dialog);

// Answers TTN_GETDISPINFOW for one of the fields; false for anything else.
bool answer_result_tooltip(HWND dialog, LPARAM notification);

// The tooltip of a result field holding that Windows-1252 text: empty when
// the field is not a result field, or holds nothing a shop sells. With the
// parts of the design, and the field showing the design's value, it first
// names the part to buy, as "Pièces normalisées" chooses it, with its colour
// bands; while a robust design is the build in use (`robust`, its parts), the
// robust part.
std::string result_tooltip(int control, const char *field_text, PotRatings ratings,
                           const DesignParts *parts = nullptr, const DesignParts *robust = nullptr);
