#pragma once

// The open dialogs that show the design (standard parts, envelope). The
// main and level-2 dialogs tell them when the design changes, so that what
// they show follows at once.

#include "platform/win32_ui.h"
#include "session/design_analysis.h"
#include "shell/private_messages.h"

void add_design_view(HWND dialog);
void remove_design_view(HWND dialog);
// Sends WM_DESIGN_CHANGED to every open view but the one that made the
// change, which already shows it.
void design_changed(HWND changed_by = nullptr);
// Sends WM_MEASUREMENT_CHANGED to every open view but `changed_by`.
void measurement_changed(HWND changed_by = nullptr);
// Takes the outcome of an analysis into the session for the view that asked
// for it: the other open views get WM_DESIGN_CHANGED when the build in use
// changed (a robust design kept or dropped), WM_TOLERANCES_ANALYSED when the
// analysis ran with other tolerances.
Result<DesignAnalysis> take_in_analysis(HWND analyser, AnalysisOutcome outcome);
// Drops the robust design the session keeps, if any: the other open views
// then show the exact build.
void drop_robust_design(HWND keeper);
