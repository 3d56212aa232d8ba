#pragma once

// The scale each of the program's windows is drawn at, and what a dialog does
// when told that it now shows on a screen of another scale (WM_DPICHANGED):
// on Windows as it moves to a monitor of another scale, on Linux when its
// screen's resolution or pixel ratio changes. One path for both systems: the
// dialog places and sizes its controls and their font itself.

#include "platform/win32_ui.h"

// The dots per inch a window (or the dialog holding it) is drawn at: as its
// dialog's last WM_DPICHANGED said, else the system's (96 where the system
// scales for the program, as Qt does).
UINT window_dpi(HWND window);
// That over 96: how many of the window's pixels one of a figure's units takes.
double window_scale(HWND window);

// Where a control stands in its dialog's client area, in pixels.
RECT client_place(HWND dialog, HWND control);

// At WM_DPICHANGED (wparam and lparam as the message brings them): the
// dialog's controls placed and their font made again at the new scale, from
// where they stood at the scale the dialog was made at, so that a return to
// it finds them to the pixel; then the dialog takes the suggested rectangle.
void follow_dpi(HWND dialog, WPARAM wparam, LPARAM lparam);
// At WM_DESTROY: what follow_dpi kept for the dialog, and its fonts, let go.
void forget_dpi(HWND dialog);
