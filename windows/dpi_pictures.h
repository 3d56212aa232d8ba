#pragma once

// The pictures of the program's dialogs at the screen's scale. The program
// tells Windows it draws at every scale itself (its manifest), so Windows
// lays the dialogs out in the screen's pixels and no longer stretches them;
// a picture (a static control showing a bitmap or an icon) would stay at its
// own size.
// From before main(), every picture of a dialog of the program's thread is
// shown grown smoothly with its dialog, as the Linux layer shows it, and
// again when the dialog moves to a screen of another scale. At 96 dpi the
// pictures are left as they are.

#include "platform/win32.h"

// A copy of the bitmap dpi / 96 times as large, smoothly scaled, as a 32-bit
// DIB section; nullptr if it cannot be made.
HBITMAP scaled_picture(HBITMAP bitmap, UINT dpi);

// The icon at dpi / 96 times its size, loaded again from the icon file's
// nearest image (the icon must come from a resource); nullptr if it cannot be.
HICON scaled_icon(HICON icon, UINT dpi);
