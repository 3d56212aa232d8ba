#pragma once

// How the controls of a dialog with a sizing frame follow its size: each
// listed control keeps its distance to the right or bottom edge (it moves) or
// stretches with it (it grows), from its place in the template. The dialog
// never gets smaller than its template (everything stays in view), or than
// the least size its procedure names, down to which the growing controls
// shrink as they grew.

#include "platform/win32_ui.h"

#include <span>
#include <vector>

// What a control does when the dialog grows by some width and height.
enum Follow : unsigned {
  kMovesRight = 1,
  kMovesDown = 2,
  kGrowsWider = 4,
  kGrowsTaller = 8,
};

struct Anchor {
  int control;
  unsigned follow; // Follow flags
};

class AnchoredLayout {
public:
  // At WM_INITDIALOG: the template's places, and its size as the smallest,
  // unless a least client size is given (in dialog units).
  void record(HWND dialog, std::span<const Anchor> anchors, SIZE least_units = {0, 0});
  // At WM_SIZE: the controls placed for the new client size.
  void apply(HWND dialog, int width, int height) const;
  // At WM_GETMINMAXINFO: no smaller than the template (once recorded).
  void limit(MINMAXINFO &limits) const;

private:
  struct Place {
    int control;
    unsigned follow;
    RECT rect; // in the dialog's client area, as the template put it
  };
  std::vector<Place> places_;
  RECT client_{};
  POINT smallest_{}; // the window's outer size at its least size
  POINT shrink_{};   // how much smaller than the template its client may be
  bool recorded_ = false;
};
