#pragma once

#include "platform/win32_ui.h"

// Nested dialogs are opened without an owner, so that every dialog beneath
// stays enabled and keeps answering; their results mean nothing to us. (The
// tool windows are no nested dialogs: see tool_windows.h.)
void open_level2_dialog(HINSTANCE instance);
void open_about_dialog(HINSTANCE instance);

// Registers one of the program's own window classes, which the templates name
// for their plots and the keyboard row. A second registration fails, and the
// first stands, as the system answers.
void register_window_class(HINSTANCE instance, const char *name, WNDPROC procedure);

// The small window icon and the title of the captioned dialogs.
void show_icon_and_title(HWND dialog, HINSTANCE instance, const char *title);

// The main dialog has no caption, but the taskbar and Alt+Tab show its
// title and its icons: the program's name and the chip.
inline constexpr const char *kProgramTitle = "adsr555";
void show_program_identity(HWND dialog, HINSTANCE instance);
