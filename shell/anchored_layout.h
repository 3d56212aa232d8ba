#pragma once

// How the controls of a dialog with a sizing frame follow its size: each
// listed control keeps its distance to the right or bottom edge (it moves) or
// stretches with it (it grows), from its place in the template. The dialog
// never gets smaller than its template (everything stays in view), or than
// the least size its procedure names, down to which the growing controls
// shrink as they grew. A dialog may have a second arrangement for a window
// narrower than its template, where rows that stood side by side stand one
// under the other.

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

// A control's place in a dialog's second arrangement, for a window narrower
// than its template: in dialog units, at the arrangement's least width, and
// how it follows the window from there.
struct NarrowPlace {
  int control;
  int x, y, width, height; // as a template writes them
  unsigned follow;         // Follow flags
};

class AnchoredLayout {
public:
  // At WM_INITDIALOG: the template's places, and its size as the smallest,
  // unless a least client size is given (in dialog units).
  void record(HWND dialog, std::span<const Anchor> anchors, SIZE least_units = {0, 0});
  // After record: below the template's width, every control takes its place
  // in this arrangement instead, made for `least_width` (dialog units), the
  // window's least width from then on; its height stays the template's.
  void record_narrow(HWND dialog, std::span<const NarrowPlace> places, int least_width);
  // At WM_SIZE: the controls placed for the new client size.
  void apply(HWND dialog, int width, int height) const;
  // At WM_GETMINMAXINFO: no smaller than the template (once recorded).
  void limit(MINMAXINFO &limits) const;
  // At WM_DPICHANGED, before the dialog takes its new size: the template's
  // places and the least size at the new scale, from those recorded.
  void rescale(UINT dpi);

private:
  struct Place {
    int control;
    unsigned follow;
    RECT rect; // in the dialog's client area, as the template put it
  };
  // Each control moved and sized from its place in an arrangement made for a
  // client area `base` wide and high, for one `width` by `height`.
  static void place_all(HWND dialog, const std::vector<Place> &places, POINT base, int width,
                        int height, POINT shrink);

  std::vector<Place> places_;
  std::vector<Place> narrow_; // in pixels, at the narrow arrangement's least width
  LONG narrow_width_ = 0;     // that least width, in pixels
  RECT client_{};
  POINT smallest_{}; // the window's outer size at its least size
  POINT shrink_{};   // how much smaller than the template its client may be
  bool recorded_ = false;
  UINT recorded_dpi_ = 96;
  // As recorded, at recorded_dpi_.
  std::vector<Place> recorded_places_;
  RECT recorded_client_{};
  POINT recorded_smallest_{};
  POINT recorded_shrink_{};
  std::vector<Place> recorded_narrow_;
  LONG recorded_narrow_width_ = 0;
};
