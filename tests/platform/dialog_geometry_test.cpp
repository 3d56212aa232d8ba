// The three templates as laid out on the screen: pixels from dialog units,
// the frames that their styles ask for, the picture and the icon at their
// own sizes.

#include "tests/platform/dialog_fixture.h"

#include <QGuiApplication>
#include <QScreen>

namespace {

struct ControlPlace {
  int control;
  pt::Rect pixels;
};

struct Layout {
  int template_number;
  pt::Rect client_size; // x and y unused
  pt::Frame frame;
  std::vector<ControlPlace> controls;
};

// Base units 6 × 13: x = MulDiv(x, 6, 4), y = MulDiv(y, 13, 8). The window of
// an overlapped dialog is sized for the frame its template asks for (none for
// level 2, a thin border for the about dialog); the caption and the dialog
// frame that it gets besides come out of its client area.
const Layout kLayouts[] = {
    {IDD_MAIN,
     {0, 0, 270, 488},
     {false, false},
     {
         {1638, {8, 8, 255, 144}},  // picture: the size of bitmap 16, not the template's 100 × 100
         {1589, {8, 293, 255, 24}}, // "Générer !!!" at 5, 180, 170 × 15
         {2023, {8, 423, 255, 24}},
         {24128, {180, 455, 83, 24}},
         {3093, {8, 455, 60, 24}},
         {740, {75, 455, 98, 24}},
         {204, {45, 171, 45, 16}}, // Vcc at 30, 105, 30 × 10
         {2645, {173, 195, 38, 16}},
         {1354, {180, 398, 38, 16}},
     }},
    {IDD_LEVEL2,
     {0, 0, 272, 316}, // 278 × 341 less a 3-pixel frame and a 19-pixel caption
     {true, true},
     {
         {1638, {8, 8, 255, 144}},
         {49329, {27, 211, 60, 16}},
         {2216, {210, 260, 45, 16}},
         {28246, {8, 284, 255, 24}},
     }},
    {IDD_ABOUT,
     {0, 0, 326, 229}, // 330 × 252 and a 1-pixel border, less the same
     {true, false},
     {
         {3136, {45, 195, 83, 24}},
         {23616, {150, 195, 83, 24}},
     }},
};

class DialogGeometry : public DialogTest {};

TEST_F(DialogGeometry, ControlsArePlacedInPixelsFromDialogUnits) {
  for (const Layout &layout : kLayouts) {
    with_dialog(layout.template_number, [&](HWND dialog) {
      EXPECT_EQ(pt::base_units(dialog).x, 6);
      EXPECT_EQ(pt::base_units(dialog).y, 13);
      const pt::Rect client = pt::client_rect(dialog);
      EXPECT_EQ(client.width, layout.client_size.width) << layout.template_number;
      EXPECT_EQ(client.height, layout.client_size.height) << layout.template_number;
      for (const ControlPlace &place : layout.controls) {
        EXPECT_EQ(pt::control_rect(dialog, place.control), place.pixels)
            << "dialog " << layout.template_number << ", control " << place.control;
      }
    });
  }
}

TEST_F(DialogGeometry, FramesFollowTheDialogStyles) {
  for (const Layout &layout : kLayouts) {
    with_dialog(layout.template_number, [&](HWND dialog) {
      const pt::Frame frame = pt::frame_of(dialog);
      EXPECT_EQ(frame.caption, layout.frame.caption) << layout.template_number;
      EXPECT_EQ(frame.close_box, layout.frame.close_box) << layout.template_number;
    });
  }
}

TEST_F(DialogGeometry, DialogsAreCentredInTheWorkArea) {
  with_dialog(IDD_MAIN, [](HWND dialog) {
    const QRect work_area = QGuiApplication::primaryScreen()->availableGeometry();
    const pt::Rect client = pt::client_rect(dialog);
    EXPECT_NEAR(client.x + client.width / 2, work_area.center().x(), 1);
    EXPECT_NEAR(client.y + client.height / 2, work_area.center().y(), 1);
  });
}

TEST_F(DialogGeometry, AboutIconShowsAtTheSystemIconSizeBesideTheText) {
  with_dialog(IDD_ABOUT, [](HWND dialog) {
    // The icon carries the number -1, like the labels; it is the first control.
    EXPECT_EQ(pt::control_rect(dialog, -1), (pt::Rect{8, 8, 32, 32}));
  });
}

} // namespace
