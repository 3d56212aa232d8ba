#pragma once

// The cahier des charges kept in a file, from the main dialog: opened from
// the context menu (Ctrl+O), its recent files, a file dropped on the dialog
// or named on the command line; saved from the context menu (Ctrl+S).

#include "platform/win32_ui.h"

#include <string>

void ask_and_open_design(HWND main_dialog);
void ask_and_save_design(HWND main_dialog);
// Opens the file as if the user typed its fields and clicked "Générer !!!";
// says so when it cannot, or which lines it skipped.
void open_design_file(HWND main_dialog, const std::string &path_utf8);
// The first of the files dropped on the dialog.
void open_dropped_design(HWND main_dialog, HDROP drop);
