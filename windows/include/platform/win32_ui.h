#pragma once

// On Windows the calls beyond the three dialogs are the system's own too:
// this header takes the place of platform/win32_ui.h, as win32.h beside it
// takes the place of platform/win32.h.

#include "platform/win32.h"

#include <shlobj.h>   // SHGetFolderPathW
#include <windowsx.h> // GET_X_LPARAM, GET_Y_LPARAM
