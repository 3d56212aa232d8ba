#pragma once

// The open dialogs that show the design (standard parts, envelope). The
// main and level-2 dialogs tell them when the design changes, so that what
// they show follows at once.

#include "platform/win32_ui.h"

// WM_APP: the first message number a program may use for its own windows.
constexpr UINT WM_DESIGN_CHANGED = 0x8000 + 1;

void add_design_view(HWND dialog);
void remove_design_view(HWND dialog);
// Sends WM_DESIGN_CHANGED to every open view but the one that made the
// change, which already shows it.
void design_changed(HWND changed_by = nullptr);
