#pragma once

// The program's own window messages, from WM_APP up; a new one takes the
// next number. (The platform layer's WM_FIELD_EDITED, a field the user
// edited, is the dialogs' own, from WM_USER.)

#include "platform/win32.h"

// The design changed: an open view of it shows it again (design_views.h).
constexpr UINT WM_DESIGN_CHANGED = WM_APP + 1;
// A key of the envelope dialog's keyboard row went down or up (wparam: its
// scan code; lparam: its MIDI note, or kKeyUp; keyboard_row.h).
constexpr UINT WM_PLAY_KEY = WM_APP + 2;
// The tolerance analysis ran with other tolerances: the views that draw its
// builds draw them again (design_views.h).
constexpr UINT WM_TOLERANCES_ANALYSED = WM_APP + 3;
// The capture of the student's build was opened, read another way or
// forgotten: the views that show it measure again (capture_files.h).
constexpr UINT WM_MEASUREMENT_CHANGED = WM_APP + 4;
