#include "shell/window_placement.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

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
    if (fits(side) && inside(window, work) && !covers_any(window, taken)) {
      return POINT{window.left, window.top};
    }
  }
  for (const POINT side : sides) {
    if (fits(side)) {
      return moved_into(at(side, width, height), work);
    }
  }
  const LONG room_right = work.right - owner.right;
  const LONG room_left = owner.left - work.left;
  return moved_into(at(room_right >= room_left ? sides[0] : sides[1], width, height), work);
}

namespace {

// Two windows whose top-left corners are closer than a caption's height are
// at the same place: the later one hides the other's caption.
constexpr LONG kCaption = 32;

long long shared_area(const RECT &a, const RECT &b) {
  const LONG width = std::min(a.right, b.right) - std::max(a.left, b.left);
  const LONG height = std::min(a.bottom, b.bottom) - std::max(a.top, b.top);
  return width > 0 && height > 0 ? 1LL * width * height : 0;
}

long long covered(const RECT &window, std::span<const RECT> others) {
  long long area = 0;
  for (const RECT &other : others) {
    area += shared_area(window, other);
  }
  return area;
}

bool at_a_taken_place(const RECT &window, std::span<const RECT> taken) {
  return std::any_of(taken.begin(), taken.end(), [&](const RECT &other) {
    return std::abs(window.left - other.left) < kCaption &&
           std::abs(window.top - other.top) < kCaption;
  });
}

// How far apart two rectangles are, 0 when they touch or overlap.
LONG gap(const RECT &a, const RECT &b) {
  return std::max({LONG{0}, a.left - b.right, b.left - a.right}) +
         std::max({LONG{0}, a.top - b.bottom, b.top - a.bottom});
}

// What a place costs, compared in this order; the first place of the lowest
// cost wins.
struct Cost {
  bool at_taken_place;
  long long fields_covered;
  long long owner_covered;
  long long others_covered;
  LONG away_from_owner;
  auto operator<=>(const Cost &) const = default;
};

Cost cost_of(const RECT &window, const ToolWindowScreen &screen) {
  return Cost{at_a_taken_place(window, screen.taken), covered(window, screen.keep_clear),
              shared_area(window, screen.owner), covered(window, screen.taken),
              gap(window, screen.owner)};
}

SIZE within(SIZE size, SIZE smallest, const RECT &work) {
  return SIZE{
      std::clamp(size.cx, std::min(smallest.cx, work.right - work.left), work.right - work.left),
      std::clamp(size.cy, std::min(smallest.cy, work.bottom - work.top), work.bottom - work.top)};
}

// Beside the owner, as wide as the room there, down to the smallest width.
void add_beside(std::vector<RECT> &places, const ToolWindowScreen &screen, SIZE size,
                LONG smallest_width) {
  const RECT &owner = screen.owner;
  const RECT &work = screen.work;
  const POINT first = place_beside(owner, size.cx, size.cy, work, screen.taken);
  places.push_back(at(first, size.cx, size.cy));
  const LONG room_right = work.right - owner.right;
  const LONG room_left = owner.left - work.left;
  if (room_right >= smallest_width) {
    const LONG width = std::min(size.cx, room_right);
    places.push_back(
        at(moved_into(at({owner.right, owner.top}, width, size.cy), work), width, size.cy));
  }
  if (room_left >= smallest_width) {
    const LONG width = std::min(size.cx, room_left);
    places.push_back(
        at(moved_into(at({owner.left - width, owner.top}, width, size.cy), work), width, size.cy));
  }
}

// Against an edge of the work area, slid along it to where the edges of the
// owner, its fields and the other windows leave room.
void add_against_edges(std::vector<RECT> &places, const ToolWindowScreen &screen, SIZE size) {
  const RECT &work = screen.work;
  std::vector<LONG> xs{work.left, work.right - size.cx};
  std::vector<LONG> ys{work.top, work.bottom - size.cy};
  const auto add_edges_of = [&](const RECT &rect) {
    xs.insert(xs.end(), {rect.left - size.cx, rect.right});
    ys.insert(ys.end(), {rect.top - size.cy, rect.bottom, rect.top});
  };
  add_edges_of(screen.owner);
  for (const RECT &rect : screen.keep_clear) {
    add_edges_of(rect);
  }
  for (const RECT &rect : screen.taken) {
    add_edges_of(rect);
  }
  for (LONG &x : xs) {
    x = std::clamp(x, work.left, work.right - size.cx);
  }
  for (LONG &y : ys) {
    y = std::clamp(y, work.top, work.bottom - size.cy);
  }
  for (const LONG y : ys) {
    for (const LONG x : {work.right - size.cx, work.left}) {
      places.push_back(at({x, y}, size.cx, size.cy));
    }
  }
  for (const LONG x : xs) {
    for (const LONG y : {work.top, work.bottom - size.cy}) {
      places.push_back(at({x, y}, size.cx, size.cy));
    }
  }
}

// A kept place holds when it is on the screen, not where another tool
// window is, and clear of the main dialog; or, when the rule itself finds no
// place clear of the main dialog's fields and buttons, wherever the user
// chose to cover them.
bool kept_place_holds(const RECT &kept, const RECT &computed, const ToolWindowScreen &screen) {
  const Cost mine = cost_of(kept, screen);
  const bool clear = mine.fields_covered == 0 && mine.owner_covered == 0;
  return inside(kept, screen.work) && !mine.at_taken_place &&
         (clear || cost_of(computed, screen).fields_covered > 0);
}

RECT computed_place(const ToolWindowScreen &screen, SIZE smallest) {
  const RECT &work = screen.work;
  const SIZE size = within(screen.size, smallest, work);
  std::vector<RECT> places;
  add_beside(places, screen, size, smallest.cx);
  // Against an edge, as wide as the larger room beside the owner allows.
  const LONG room = std::max(work.right - screen.owner.right, screen.owner.left - work.left);
  add_against_edges(places, screen, SIZE{std::clamp(room, smallest.cx, size.cx), size.cy});
  return *std::min_element(places.begin(), places.end(), [&](const RECT &a, const RECT &b) {
    return cost_of(a, screen) < cost_of(b, screen);
  });
}

} // namespace

RECT place_tool_window(const ToolWindowScreen &screen) {
  const SIZE smallest = within(screen.smallest, screen.smallest, screen.work);
  const RECT computed = computed_place(screen, smallest);
  if (!screen.kept) {
    return computed;
  }
  const SIZE size =
      within(SIZE{screen.kept->right - screen.kept->left, screen.kept->bottom - screen.kept->top},
             smallest, screen.work);
  const RECT kept = at({screen.kept->left, screen.kept->top}, size.cx, size.cy);
  return kept_place_holds(kept, computed, screen) ? kept : computed;
}
