#pragma once

// On Windows the program's Win32 calls are the system's own: this header takes
// the place of platform/win32.h (the build puts its folder first on the quoted
// include path), so that the shell's sources build unchanged against user32,
// gdi32, comdlg32 and kernel32. The "A" calls speak the ANSI code page, which
// is Windows-1252 on the Western European systems the program speaks to.

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <commctrl.h>
#include <commdlg.h>

// The program's own message, as platform/win32.h names it: sent to a dialog
// after the user has edited one of its fields (wparam: the field's control);
// windows/user_edits.cpp sends it.
constexpr UINT WM_FIELD_EDITED = WM_USER;
