#pragma once

// On Windows the flat GDI+ calls are the system's own (gdiplus.dll, which
// ships with it): this header takes the place of platform/gdiplus_flat.h.

#include "platform/win32_ui.h"

#include <gdiplus.h>
