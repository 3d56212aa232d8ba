// A change of the screen's scale (WM_DPICHANGED, as the system sends it when
// a window moves to a monitor of another scale): each window takes the
// suggested rectangle, its controls and their text grow with the scale, its
// figures' text and lines too, and a return to the first scale finds every
// control as it was, to the pixel.

#include "platform/testing.h"
#include "platform/win32_ui.h"
#include "tests/shell/context_menu_dialogs.h"
#include "tests/shell/program_run.h"
#include "tests/shell/worked_example.h"

#include <QImage>

#include <cmath>
#include <map>
#include <string>

using namespace platform_testing;

namespace {

using DpiChange = ProgramRun;

// How a control's growth is seen: a line of text by its ink's height (the
// system draws small text crisp and larger text smoothed, so the count of
// its dark pixels says little), a drawing or a page of text by that count.
enum class Measure { text_height, ink };

// A window and controls of it whose text or drawing follows the scale.
struct ScaledWindow {
  int dialog;
  const char *item; // how it opens from the main dialog's menu; nullptr: the main dialog
  std::vector<std::pair<int, Measure>> controls;
};

const ScaledWindow kWindows[] = {
    {IDD_MAIN, nullptr, {{IDC_GENERATE, Measure::text_height}}},
    {IDD_PARTS, "Pièces normalisées…", {{IDC_PARTS_VERDICTS, Measure::ink}}},
    {IDD_ENVELOPE,
     "Courbe de l'enveloppe…",
     {{IDC_ENVELOPE_PLOT, Measure::ink},
      {IDC_ENVELOPE_KEYBOARD, Measure::ink},
      {IDC_ENVELOPE_KEYBOARD_LABEL, Measure::text_height}}},
    {IDD_SCHEMATIC,
     "Schéma du montage…",
     {{IDC_SCHEMATIC_PLOT, Measure::ink}, {IDC_SCHEMATIC_NOTE, Measure::text_height}}},
    {IDD_BREADBOARD,
     "Plan de câblage…",
     {{IDC_BREADBOARD_PLOT, Measure::ink}, {IDC_BREADBOARD_NOTE, Measure::text_height}}},
};

bool inked(QRgb pixel) { return qGray(pixel) < 110; }

// Pixels of text and lines: darker than the controls' and figures' grounds.
int ink(const QImage &picture) {
  int count = 0;
  for (int y = 0; y < picture.height(); ++y) {
    for (int x = 0; x < picture.width(); ++x) {
      count += inked(picture.pixel(x, y));
    }
  }
  return count;
}

// From the top of the highest letter to the foot of the lowest, inside the
// control's edges (a button's, a field's).
int text_height(const QImage &picture) {
  constexpr int kEdge = 4;
  int top = -1, bottom = -1;
  for (int y = kEdge; y < picture.height() - kEdge; ++y) {
    for (int x = kEdge; x < picture.width() - kEdge; ++x) {
      if (inked(picture.pixel(x, y))) {
        top = top < 0 ? y : top;
        bottom = y;
        break;
      }
    }
  }
  return top < 0 ? 0 : bottom - top + 1;
}

RECT window_rect(int dialog) {
  RECT rect{};
  GetWindowRect(find_dialog(dialog), &rect);
  return rect;
}

// What a window shows at one scale.
struct Seen {
  RECT window{};
  std::map<int, Rect> places;
  std::map<int, QImage> pictures;
};

Seen look_at(const ScratchFolder &folder, const ScaledWindow &window, const std::string &name) {
  process_events();
  Seen seen;
  seen.window = window_rect(window.dialog);
  for (const auto &[control, measure] : window.controls) {
    seen.places[control] = control_rect(find_dialog(window.dialog), control);
    seen.pictures[control] = control_picture(folder, name + std::to_string(window.dialog) + ".png",
                                             window.dialog, control);
  }
  return seen;
}

// The message as the platform sends it: the new scale, the client area grown
// from the window's top left corner, in the same frame.
void change_scale(int dialog, UINT dpi, UINT from_dpi) {
  const RECT now = window_rect(dialog);
  RECT client{};
  GetClientRect(find_dialog(dialog), &client);
  const auto grown = [&](LONG length) {
    return LONG(std::lround(double(length) * dpi / from_dpi));
  };
  RECT suggested{now.left, now.top, now.right + grown(client.right) - client.right,
                 now.bottom + grown(client.bottom) - client.bottom};
  SendMessageW(find_dialog(dialog), WM_DPICHANGED, MAKEWPARAM(WORD(dpi), WORD(dpi)),
               reinterpret_cast<LPARAM>(&suggested));
}

TEST_F(DpiChange, EveryWindowFollowsTheScaleAndComesBackToThePixel) {
  ScratchFolder folder;
  std::map<int, Seen> at_96, at_144, back_at_96;
  UserScript script;
  type_worked_example(script).click(IDD_MAIN, IDC_GENERATE).dismiss();
  for (const ScaledWindow &window : kWindows) {
    if (window.item) {
      open_from_menu(script, window.item);
    }
  }
  script.then([&] {
    for (const ScaledWindow &window : kWindows) {
      at_96[window.dialog] = look_at(folder, window, "at_96_");
      change_scale(window.dialog, 144, 96);
      at_144[window.dialog] = look_at(folder, window, "at_144_");
      change_scale(window.dialog, 96, 144);
      back_at_96[window.dialog] = look_at(folder, window, "back_at_96_");
    }
  });
  script.click(IDD_MAIN, IDC_QUIT);
  EXPECT_EQ(run(script), 57005);

  for (const ScaledWindow &window : kWindows) {
    SCOPED_TRACE("dialog " + std::to_string(window.dialog));
    const Seen &before = at_96[window.dialog], &scaled = at_144[window.dialog],
               &after = back_at_96[window.dialog];
    const RECT &was = before.window, &is = scaled.window;
    EXPECT_EQ(is.left, was.left);
    EXPECT_EQ(is.top, was.top);
    EXPECT_GT(is.right - is.left, (was.right - was.left) * 1.4);
    EXPECT_GT(is.bottom - is.top, (was.bottom - was.top) * 1.4);
    EXPECT_EQ(after.window.right - after.window.left, was.right - was.left);
    EXPECT_EQ(after.window.bottom - after.window.top, was.bottom - was.top);
    for (const auto &[control, measure] : window.controls) {
      SCOPED_TRACE("control " + std::to_string(control));
      EXPECT_NEAR(scaled.places.at(control).height, before.places.at(control).height * 1.5, 1);
      const QImage &small = before.pictures.at(control), &large = scaled.pictures.at(control);
      if (measure == Measure::text_height) {
        ASSERT_GT(text_height(small), 0);
        EXPECT_GE(text_height(large), 1.4 * text_height(small));
      } else {
        // Text and lines 1.5 times as high and as wide: 2.25 times the ink
        // (less where a thin line keeps its one pixel); lines only longer and
        // the text as it was would give about 1.5 times.
        ASSERT_GT(ink(small), 0);
        EXPECT_GE(ink(large), 1.8 * ink(small));
      }
      EXPECT_EQ(after.places.at(control), before.places.at(control));
      EXPECT_EQ(differing_pixels(after.pictures.at(control), before.pictures.at(control)), 0);
    }
  }
}

} // namespace
