// A dialog moved to a screen of another scale is told so as Windows tells a
// window moved to a monitor of another scale: WM_DPICHANGED with the dots
// per inch the program draws at there and a rectangle for it, its client
// area grown by the scale in the same frame; and again on its way back.
// Run by CTest on two offscreen screens of 96 and 144 dpi (two_screens.json);
// skipped on one screen.

#include "tests/platform/dialog_fixture.h"

#include "platform/qt_session.h"
#include "platform/win32_ui.h"

#include <QGuiApplication>

#include <cmath>
#include <vector>

namespace {

class ScreenChange : public DialogTest {
protected:
  void SetUp() override {
    ensure_qt_session();
    if (QGuiApplication::screens().size() < 2) {
      GTEST_SKIP() << "one screen: run by CTest on two (platform_screen_change)";
    }
  }
};

struct Told {
  WPARAM dpi;
  RECT suggested;
};

TEST_F(ScreenChange, ADialogIsToldTheScaleOfTheScreenItMovesToAndASizeForIt) {
  std::vector<Told> told;
  recorder.only = {WM_DPICHANGED};
  recorder.react = [&told](HWND, UINT message, WPARAM wparam, LPARAM lparam) -> INT_PTR {
    if (message == WM_DPICHANGED) {
      told.push_back({wparam, *reinterpret_cast<const RECT *>(lparam)});
    }
    return 0;
  };
  RECT window{}, client{}, after_first{};
  with_dialog(IDD_LEVEL2, [&](HWND dialog) {
    GetWindowRect(dialog, &window);
    GetClientRect(dialog, &client);
    SetWindowPos(dialog, nullptr, 1400, 100, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    pt::process_events();
    GetWindowRect(dialog, &after_first);
    SetWindowPos(dialog, nullptr, 100, 100, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    pt::process_events();
  });

  ASSERT_EQ(told.size(), 2u);
  const LONG width = window.right - window.left, height = window.bottom - window.top;
  const auto grown = [](LONG length, double by) { return LONG(std::lround(length * by)); };
  EXPECT_EQ(told[0].dpi, MAKEWPARAM(144, 144));
  EXPECT_EQ(told[0].suggested.left, after_first.left);
  EXPECT_EQ(told[0].suggested.top, after_first.top);
  EXPECT_EQ(told[0].suggested.right - told[0].suggested.left,
            width - client.right + grown(client.right, 1.5));
  EXPECT_EQ(told[0].suggested.bottom - told[0].suggested.top,
            height - client.bottom + grown(client.bottom, 1.5));
  // The recorder leaves the dialog its size: back at 96 dpi, two thirds of it.
  EXPECT_EQ(told[1].dpi, MAKEWPARAM(96, 96));
  EXPECT_EQ(told[1].suggested.right - told[1].suggested.left,
            width - client.right + grown(client.right, 96.0 / 144));
}

} // namespace
