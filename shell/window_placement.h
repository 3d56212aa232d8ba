#pragma once

// Where a tool window opens: beside its owner on the side with room, within
// the work area of the owner's screen (what the desktop's panels leave), or
// where the user left it, moved back on screen when that place is gone.
// Rectangles are outer ones (frames included), in screen pixels.

#include "platform/win32_ui.h"

#include <span>

// The window's top-left corner beside `owner`: right of it, else left of it,
// at its top, on the first side where the window fits in the work area
// without covering one of the windows already `taken`; else the first side
// where it fits, else the side with more room. Always within the work area
// as far as the window's size allows (its top-left corner first).
POINT place_beside(const RECT &owner, LONG width, LONG height, const RECT &work,
                   std::span<const RECT> taken);

// The rectangle's top-left corner moved as little as needed for the whole
// window to lie in the work area (its top-left corner first, when it is
// larger).
POINT moved_into(const RECT &window, const RECT &work);
