// Where a tool window opens beside its owner, and how a kept place is moved
// back on screen.

#include "shell/window_placement.h"

#include <gtest/gtest.h>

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
