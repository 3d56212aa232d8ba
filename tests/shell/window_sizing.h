#pragma once

// A tool window sized by the user, as the sizing tests drive it: each
// control's expected change, where the controls stand, the window grown by
// its frame, and the changes checked control by control.

#include "platform/testing.h"
#include "platform/win32_ui.h"

#include <gtest/gtest.h>

#include <array>
#include <span>
#include <vector>

// How a control changes as its window grows: moved right, moved down,
// wider, taller.
struct SizeChange {
  int control;
  int dx, dy, dw, dh;
};

inline std::vector<platform_testing::Rect> rects_of(HWND dialog,
                                                    std::span<const SizeChange> changes) {
  std::vector<platform_testing::Rect> found;
  for (const SizeChange &change : changes) {
    found.push_back(platform_testing::control_rect(dialog, change.control));
  }
  return found;
}

// Sizes the window, frame and all, as a drag of its border does, and lets it
// lay itself out; gives its place before.
inline RECT size_window(HWND dialog, int width, int height) {
  RECT window{};
  GetWindowRect(dialog, &window);
  SetWindowPos(dialog, nullptr, window.left, window.top, width, height, SWP_NOZORDER);
  platform_testing::process_events();
  return window;
}

inline RECT grow_window(HWND dialog, int wider, int taller) {
  RECT window{};
  GetWindowRect(dialog, &window);
  return size_window(dialog, window.right - window.left + wider,
                     window.bottom - window.top + taller);
}

inline void expect_changes(const std::vector<platform_testing::Rect> &before,
                           const std::vector<platform_testing::Rect> &after,
                           std::span<const SizeChange> changes) {
  ASSERT_EQ(before.size(), changes.size());
  ASSERT_EQ(after.size(), changes.size());
  for (std::size_t i = 0; i < changes.size(); ++i) {
    const platform_testing::Rect &was = before[i], &is = after[i];
    const SizeChange &change = changes[i];
    EXPECT_EQ(
        (std::array{is.x - was.x, is.y - was.y, is.width - was.width, is.height - was.height}),
        (std::array{change.dx, change.dy, change.dw, change.dh}))
        << change.control;
  }
}
