#include "shell/window_placement.h"

#include <algorithm>

namespace {

RECT at(POINT corner, LONG width, LONG height) {
  return RECT{corner.x, corner.y, corner.x + width, corner.y + height};
}

bool inside(const RECT &window, const RECT &work) {
  return window.left >= work.left && window.right <= work.right && window.top >= work.top &&
         window.bottom <= work.bottom;
}

bool overlap(const RECT &a, const RECT &b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

bool covers_any(const RECT &window, std::span<const RECT> taken) {
  return std::any_of(taken.begin(), taken.end(),
                     [&](const RECT &other) { return overlap(window, other); });
}

} // namespace

POINT moved_into(const RECT &window, const RECT &work) {
  const LONG width = window.right - window.left;
  const LONG height = window.bottom - window.top;
  // The far edges first, then the near ones: a window larger than the work
  // area keeps its caption and its left edge on screen.
  const LONG x = std::max(work.left, std::min(window.left, work.right - width));
  const LONG y = std::max(work.top, std::min(window.top, work.bottom - height));
  return POINT{x, y};
}

POINT place_beside(const RECT &owner, LONG width, LONG height, const RECT &work,
                   std::span<const RECT> taken) {
  const POINT sides[] = {{owner.right, owner.top}, {owner.left - width, owner.top}};
  // Only the width decides whether a side has room: the height is moved into
  // the work area whichever side is taken.
  const auto fits = [&](POINT corner) {
    const RECT window = at(corner, width, height);
    return window.left >= work.left && window.right <= work.right;
  };
  for (const POINT side : sides) {
    const RECT window = at(moved_into(at(side, width, height), work), width, height);
    if (fits(side) && inside(window, work) && !covers_any(window, taken))
      return POINT{window.left, window.top};
  }
  for (const POINT side : sides)
    if (fits(side))
      return moved_into(at(side, width, height), work);
  const LONG room_right = work.right - owner.right;
  const LONG room_left = owner.left - work.left;
  return moved_into(at(room_right >= room_left ? sides[0] : sides[1], width, height), work);
}
