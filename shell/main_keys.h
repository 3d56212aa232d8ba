#pragma once

// The main dialog's keys for its context menu's items: Ctrl+O opens a design
// file, Ctrl+S saves it, M turns the music on or off. A dialog has no
// accelerators of its own: a message filter of its loop translates them, for
// the main dialog's keys only (the envelope's keyboard plays its own M), and
// M only outside the fields, where it is a milli typed.

#include "platform/win32_ui.h"

void install_main_keys(HWND main_dialog);
void remove_main_keys();
