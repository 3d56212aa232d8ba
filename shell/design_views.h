#pragma once

// The open dialogs that show the design (standard parts, envelope). The
// main and level-2 dialogs tell them when the design changes, so that what
// they show follows at once.

#include "engine/tolerance.h"
#include "platform/win32_ui.h"

// WM_APP: the first message number a program may use for its own windows.
constexpr UINT WM_DESIGN_CHANGED = 0x8000 + 1;

// The tolerance analysis ran with other tolerances: the views that draw its
// builds draw them again.
constexpr UINT WM_TOLERANCES_ANALYSED = 0x8000 + 3;

void add_design_view(HWND dialog);
void remove_design_view(HWND dialog);
// Sends WM_DESIGN_CHANGED to every open view but the one that made the
// change, which already shows it.
void design_changed(HWND changed_by = nullptr);
// Keeps the settings of a tolerance analysis that ran in the session and,
// when they are not the ones kept already, sends WM_TOLERANCES_ANALYSED to
// every open view but the analysing one.
void tolerances_analysed(HWND analyser, const ToleranceSettings &settings);
