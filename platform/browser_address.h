#pragma once

// A call of our own, which the system's shell does not have whole: an
// address in the browser with its section ("file:///…/guide.html#niveau-2").
// ShellExecuteW hands a file: address to the file's type, which on Windows
// loses the section, or looks for a file named with it; the browser itself
// takes the address whole.

#include "platform/win32_ui.h"

// True once something has it: the address in the browser, else `file` (the
// address's own file) opened alone, at its top.
bool open_in_browser(HWND owner, LPCWSTR address, LPCWSTR file);
