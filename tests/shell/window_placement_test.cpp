// Where a tool window opens beside its owner, how a kept place is moved back
// on screen, and the one rule every tool window opens by on the screens of a
// lab room.

#include "shell/window_placement.h"

#include "platform/module_resources.h"
#include "resources/resource_ids.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

namespace {

struct BesideCase {
  const char *what;
  RECT owner;
  LONG width, height;
  RECT work;
  std::vector<RECT> taken;
  POINT expected;
};

TEST(WindowPlacement, BesideTheOwnerOnTheSideWithRoom) {
  const RECT screen{0, 0, 1920, 1040};
  const BesideCase cases[] = {
      {"right when it fits", {800, 300, 1070, 790}, 660, 500, screen, {}, {1070, 300}},
      {"left when the right is short", {1200, 300, 1470, 790}, 660, 500, screen, {}, {540, 300}},
      {"left when the right is taken",
       {800, 300, 1070, 790},
       500,
       520,
       screen,
       {{1070, 300, 1730, 800}},
       {300, 300}},
      {"right over a taken place when the left is short",
       {100, 300, 370, 790},
       500,
       520,
       screen,
       {{370, 300, 1030, 800}},
       {370, 300}},
      {"moved up to stay above the bottom",
       {800, 700, 1070, 1000},
       660,
       500,
       screen,
       {},
       {1070, 540}},
      {"no side with room: the larger one, against the edge",
       {505, 267, 775, 757},
       660,
       500,
       {0, 0, 1280, 1024},
       {},
       {620, 267}},
      {"a second screen's own work area",
       {2200, 100, 2470, 590},
       660,
       500,
       {1920, 0, 3840, 1080},
       {},
       {2470, 100}},
      {"larger than the screen: its corner on screen",
       {100, 100, 370, 590},
       900,
       700,
       {0, 0, 800, 600},
       {},
       {0, 0}},
  };
  for (const BesideCase &c : cases) {
    const POINT at = place_beside(c.owner, c.width, c.height, c.work, c.taken);
    EXPECT_EQ(at.x, c.expected.x) << c.what;
    EXPECT_EQ(at.y, c.expected.y) << c.what;
  }
}

TEST(WindowPlacement, AKeptPlaceOffScreenComesBack) {
  const RECT work{0, 30, 1280, 1024};
  struct Case {
    const char *what;
    RECT window;
    POINT expected;
  };
  const Case cases[] = {
      {"on screen: stays", {100, 100, 760, 600}, {100, 100}},
      {"far left and above", {-5000, -5000, -4340, -4500}, {0, 30}},
      {"past the right and the bottom", {1200, 900, 1860, 1400}, {620, 524}},
      {"under the panel", {10, 0, 670, 500}, {10, 30}},
      {"wider than the screen", {-50, 100, 1450, 600}, {0, 100}},
  };
  for (const Case &c : cases) {
    const POINT at = moved_into(c.window, work);
    EXPECT_EQ(at.x, c.expected.x) << c.what;
    EXPECT_EQ(at.y, c.expected.y) << c.what;
  }
}

} // namespace

namespace {

// The main dialog's fields and buttons as its template places them, in
// pixels from its corner: dialog units of its 8-point font, 4 by 8 to a
// character of 6 by 13 pixels at 96 dpi, scaled with the screen.
std::vector<RECT> main_fields_and_buttons(POINT corner, double scale) {
  std::vector<RECT> rects;
  const std::optional<res::DialogTemplate> main =
      load_dialog_template(res::Id::of(std::uint16_t(IDD_MAIN)));
  for (const res::DialogItem &item : main->items) {
    // Named by the resource compiler in capitals.
    const bool field_or_button =
        item.window_class == res::Id::of(u"BUTTON") || item.window_class == res::Id::of(u"EDIT");
    if (!field_or_button || item.id == -1) {
      continue;
    }
    const auto x = [&](int units) { return LONG(corner.x + units * 1.5 * scale); };
    const auto y = [&](int units) { return LONG(corner.y + units * 1.625 * scale); };
    rects.push_back(RECT{x(item.x), y(item.y), x(item.x + item.cx), y(item.y + item.cy)});
  }
  return rects;
}

long long area_shared(const RECT &a, const RECT &b) {
  const LONG width = std::min(a.right, b.right) - std::max(a.left, b.left);
  const LONG height = std::min(a.bottom, b.bottom) - std::max(a.top, b.top);
  return width > 0 && height > 0 ? 1LL * width * height : 0;
}

long long area_covered(const RECT &window, const std::vector<RECT> &rects) {
  long long area = 0;
  for (const RECT &rect : rects) {
    area += area_shared(window, rect);
  }
  return area;
}

// A screen of a lab room, the main dialog at its centre as it opens.
struct Screen {
  const char *what;
  LONG width, height;
  double scale; // 1 at 96 dpi, 1,5 at 144 dpi
};

// The tool windows' outer sizes at 96 dpi, frames included, in the order a
// student opens them, and the least width each allows (the parts window's
// narrow arrangement, 240 dialog units).
struct ToolSize {
  const char *what;
  LONG width, height, least_width;
};
constexpr ToolSize kToolSizes[] = {{"parts", 752, 572, 362},
                                   {"envelope", 512, 543, 512},
                                   {"schematic", 662, 452, 662},
                                   {"breadboard", 722, 452, 722}};

// Opens every tool window in turn on the screen; their places in order.
std::vector<RECT> open_all(const Screen &screen, const RECT &owner,
                           const std::vector<RECT> &fields) {
  std::vector<RECT> opened;
  for (const ToolSize &tool : kToolSizes) {
    const SIZE size{LONG(tool.width * screen.scale), LONG(tool.height * screen.scale)};
    const SIZE smallest{LONG(tool.least_width * screen.scale), size.cy};
    opened.push_back(place_tool_window(ToolWindowScreen{
        {0, 0, screen.width, screen.height}, owner, fields, opened, size, smallest, std::nullopt}));
  }
  return opened;
}

// Whether the window's caption lies on one of the others'.
bool where_one_is(const RECT &window, std::span<const RECT> others) {
  return std::any_of(others.begin(), others.end(), [&](const RECT &other) {
    return std::abs(window.left - other.left) < 32 && std::abs(window.top - other.top) < 32;
  });
}

RECT centred_owner(const Screen &screen) {
  const LONG width = LONG(270 * screen.scale), height = LONG(488 * screen.scale);
  const LONG left = (screen.width - width) / 2, top = (screen.height - height) / 2;
  return RECT{left, top, left + width, top + height};
}

TEST(ToolWindowPlacement, OnLabRoomScreensEveryWindowOnScreenClearOfTheFormWhereThereIsRoom) {
  const Screen screens[] = {
      {"1366 x 768", 1366, 768, 1},
      {"1280 x 1024", 1280, 1024, 1},
      {"1024 x 768", 1024, 768, 1},
      {"1920 x 1080 at 144 dpi", 1920, 1080, 1.5},
  };
  for (const Screen &screen : screens) {
    const RECT owner = centred_owner(screen);
    const std::vector<RECT> fields = main_fields_and_buttons({owner.left, owner.top}, screen.scale);
    ASSERT_EQ(fields.size(), 26u) << "21 fields and 5 buttons";
    const std::vector<RECT> opened = open_all(screen, owner, fields);
    for (std::size_t i = 0; i < opened.size(); ++i) {
      const RECT &window = opened[i];
      const std::string what = std::string(screen.what) + ", " + kToolSizes[i].what;
      EXPECT_TRUE(window.left >= 0 && window.top >= 0 && window.right <= screen.width &&
                  window.bottom <= screen.height)
          << what << " is off the screen";
      // Beside the main dialog when one side has room for it.
      const LONG room = std::max(owner.left, screen.width - owner.right);
      if (window.right - window.left <= room) {
        EXPECT_EQ(area_covered(window, fields), 0) << what << " covers the form";
      }
      // Else no corner of the screen free of the others covers less of the form.
      const std::span<const RECT> earlier(opened.data(), i);
      for (const LONG x : {LONG(0), screen.width - (window.right - window.left)}) {
        for (const LONG y : {LONG(0), screen.height - (window.bottom - window.top)}) {
          const RECT other{x, y, x + window.right - window.left, y + window.bottom - window.top};
          if (!where_one_is(other, earlier)) {
            EXPECT_LE(area_covered(window, fields), area_covered(other, fields))
                << what << " covers more of the form than at " << x << ", " << y;
          }
        }
      }
      EXPECT_FALSE(where_one_is(window, earlier)) << what << " opens where another one is";
    }
  }
}

// The parts window, first opened, narrowed to the room beside the main
// dialog on every screen of a lab room: clear of the whole dialog.
TEST(ToolWindowPlacement, ThePartsWindowNarrowedBesideTheMainDialogOnLabRoomScreens) {
  const Screen screens[] = {
      {"1366 x 768", 1366, 768, 1},
      {"1280 x 1024", 1280, 1024, 1},
      {"1024 x 768", 1024, 768, 1},
      {"1920 x 1080 at 144 dpi", 1920, 1080, 1.5},
  };
  const ToolSize &parts = kToolSizes[0];
  for (const Screen &screen : screens) {
    const RECT owner = centred_owner(screen);
    const std::vector<RECT> fields = main_fields_and_buttons({owner.left, owner.top}, screen.scale);
    const RECT window = open_all(screen, owner, fields)[0];
    const LONG width = window.right - window.left;
    const LONG room = std::max(owner.left, screen.width - owner.right);
    EXPECT_GE(width, LONG(parts.least_width * screen.scale)) << screen.what;
    EXPECT_LE(width, room) << screen.what;
    EXPECT_EQ(window.bottom - window.top, LONG(parts.height * screen.scale)) << screen.what;
    EXPECT_EQ(area_shared(window, owner), 0) << screen.what << ": over the main dialog";
  }
}

TEST(ToolWindowPlacement, AKeptPlaceOnlyWhereItIsStillGood) {
  const Screen screen{"1366 x 768", 1366, 768, 1};
  const RECT owner = centred_owner(screen); // 548 to 818 across, 140 to 628 down
  const std::vector<RECT> fields = main_fields_and_buttons({owner.left, owner.top}, 1);
  const SIZE envelope{512, 543};
  const std::vector<RECT> schematic_open{{20, 40, 682, 492}};
  const RECT beside_right{818, 140, 1330, 683}; // the rule's own place for it
  struct Case {
    const char *what;
    RECT kept;
    std::vector<RECT> taken;
    RECT expected;
  };
  const Case cases[] = {
      {"on screen and clear: kept", {10, 200, 522, 743}, {}, {10, 200, 522, 743}},
      {"enlarged by the user: kept at its size", {0, 0, 540, 700}, {}, {0, 0, 540, 700}},
      {"over the main dialog while the right is free", {400, 100, 912, 643}, {}, beside_right},
      {"past the screen's bottom", {10, 300, 522, 843}, {}, beside_right},
      {"a larger screen's place", {1500, 100, 2012, 643}, {}, beside_right},
      {"where the schematic is (a damaged file)", {20, 40, 532, 583}, schematic_open, beside_right},
      {"larger than the screen: reduced to it, then judged", {0, 0, 1400, 800}, {}, beside_right},
  };
  for (const Case &c : cases) {
    const RECT at = place_tool_window(
        ToolWindowScreen{{0, 0, 1366, 768}, owner, fields, c.taken, envelope, envelope, c.kept});
    EXPECT_EQ(std::tuple(at.left, at.top, at.right, at.bottom),
              std::tuple(c.expected.left, c.expected.top, c.expected.right, c.expected.bottom))
        << c.what;
  }
  // With no place clear of the form, the user's choice over it stands.
  const SIZE parts{752, 572};
  const RECT over_the_form{300, 100, 1052, 672};
  const RECT at = place_tool_window(
      ToolWindowScreen{{0, 0, 1366, 768}, owner, fields, {}, parts, parts, over_the_form});
  EXPECT_EQ(std::tuple(at.left, at.top), std::tuple(over_the_form.left, over_the_form.top));
}

} // namespace
