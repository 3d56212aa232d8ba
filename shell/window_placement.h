#pragma once

// Where a tool window opens: beside its owner on the side with room, within
// the work area of the owner's screen (what the desktop's panels leave), or
// where the user left it, moved back on screen when that place is gone.
// Rectangles are outer ones (frames included), in screen pixels.

#include "platform/win32_ui.h"

#include <optional>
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

// What the placement of a tool window knows of the screen: all of it in
// screen pixels, so that it is worked out without one.
struct ToolWindowScreen {
  RECT work;                        // the work area of the owner's screen
  RECT owner;                       // the main dialog
  std::span<const RECT> keep_clear; // the main dialog's fields and buttons
  std::span<const RECT> taken;      // the tool windows open already
  SIZE size;                        // the window's size as it would open
  SIZE smallest;                    // the least its controls allow
  std::optional<RECT> kept;         // where the user left it last
};

// The one rule for every tool window: beside the main dialog if it fits
// there (narrowed down to its smallest if need be), else against an edge of
// the screen where it covers the least of the main dialog's fields and
// buttons, then the least of the main dialog, then of the other tool
// windows. Never larger than the work area, never at the place (the
// caption) of a tool window open already when any other place is left. Its
// kept place instead when that is wholly on the screen, not where another
// tool window is, and clear of the main dialog, whenever the screen has
// room for that (else the user's choice is as good as the rule's).
RECT place_tool_window(const ToolWindowScreen &screen);
