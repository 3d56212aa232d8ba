#pragma once

// A key event of the toolkit as the system's WM_KEYDOWN and WM_KEYUP carry
// it: the virtual key, and the lparam with the key's place on the keyboard.

#include "win32_ui.h"

class QKeyEvent;

// Letters and digits are their own virtual keys, as on the system; other
// keys give 0.
WPARAM virtual_key(const QKeyEvent *event);
// The repeat count (1), the set-1 scan code in bits 16-23, bit 30 for a key
// already down, bit 31 for a release.
LPARAM key_param(const QKeyEvent *event, bool down);
