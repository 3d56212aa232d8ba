#pragma once

// The tool windows of the main dialog (standard parts, envelope, schematic,
// breadboard plan) and the resistors' colours, the standard parts' own:
// modeless dialogs owned by it, so that they stay beside it, answer while it
// works and end with it. Each opens once; asked again, the open one comes to
// the front. They open where the user left them last, at the size they had,
// while that place is still good, else where place_tool_window puts them.

#include "platform/win32_ui.h"
#include "shell/anchored_layout.h"

enum class ToolWindow { parts, envelope, schematic, breadboard, measure, bands };

void open_tool_window(HINSTANCE instance, HWND owner, ToolWindow which);

// From the tool window's WM_DESTROY: its place is kept for the next opening,
// in this run and the next ones, and it may open again.
void tool_window_destroyed(HWND dialog);

// The section of the settings file that keeps the tool window's place and
// settings.
const char *tool_window_section(ToolWindow which);

// The frame's messages, which every tool window answers alike: WM_SIZE
// places its controls, WM_GETMINMAXINFO keeps it no smaller than its
// template (both through its layout, when it is sizable and has one yet), and
// WM_CLOSE destroys it: a tool window is modeless. TRUE for those messages.
INT_PTR tool_window_frame(HWND dialog, const AnchoredLayout *layout, UINT message, LPARAM lparam);

// WM_DPICHANGED, which every tool window answers alike: its layout, its
// controls and their font at the new scale, the suggested rectangle taken,
// its controls placed for it. The procedure then gives the fonts of its own
// (the tables in fixed pitch) at the new scale.
void tool_window_dpi_changed(HWND dialog, AnchoredLayout *layout, WPARAM wparam, LPARAM lparam);
