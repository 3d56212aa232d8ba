#pragma once

// The tool windows of the main dialog (standard parts, envelope, schematic):
// modeless dialogs owned by it, so that they stay beside it, answer while it
// works and end with it. Each opens once; asked again, the open one comes to
// the front. They open where the user left them last, else beside the main
// dialog.

#include "platform/win32_ui.h"

enum class ToolWindow { parts, envelope, schematic };

void open_tool_window(HINSTANCE instance, HWND owner, ToolWindow which);

// From the tool window's WM_DESTROY: its place is kept for the next opening,
// in this run and the next ones, and it may open again.
void tool_window_destroyed(HWND dialog);

// The section of the settings file that keeps the tool window's place and
// settings.
const char *tool_window_section(ToolWindow which);
