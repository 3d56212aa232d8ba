// The layer's flat GDI+ calls over a device context: where a pixel's centre
// lies, what a translucent fill leaves of what was under it, and what they
// refuse before GDI+ has started.

#include "gdiplus_flat.h"
#include "platform/gdi.h"
#include "platform/qt_session.h"

#include <QImage>

#include <gtest/gtest.h>

using namespace Gdiplus;
using namespace Gdiplus::DllExports;

namespace {

// A white 20 x 20 bitmap in a memory context, with GDI+ started over it.
class GdiplusCanvas : public ::testing::Test {
protected:
  void SetUp() override {
    ensure_qt_session();
    const GdiplusStartupInput input;
    ASSERT_EQ(GdiplusStartup(&token_, &input, nullptr), Ok);
    dc_ = CreateCompatibleDC(nullptr);
    bitmap_ = CreateCompatibleBitmap(dc_, 20, 20);
    SelectObject(dc_, bitmap_);
    const HBRUSH white = CreateSolidBrush(RGB(255, 255, 255));
    const RECT whole = {0, 0, 20, 20};
    FillRect(dc_, &whole, white);
    DeleteObject(white);
    ASSERT_EQ(GdipCreateFromHDC(dc_, &graphics_), Ok);
    GdipSetSmoothingMode(graphics_, SmoothingModeAntiAlias);
  }
  void TearDown() override {
    GdipDeleteGraphics(graphics_);
    GdiplusShutdown(token_);
    DeleteObject(bitmap_);
  }
  QImage picture() {
    DeleteDC(dc_); // the painter done: its picture whole in the bitmap
    return bitmap_image(bitmap_);
  }

  ULONG_PTR token_ = 0;
  HDC dc_ = nullptr;
  HBITMAP bitmap_ = nullptr;
  GpGraphics *graphics_ = nullptr;
};

void draw_black_line_across(GpGraphics *graphics, REAL y) {
  GpPen *pen = nullptr;
  ASSERT_EQ(GdipCreatePen1(0xFF000000, 1, UnitPixel, &pen), Ok);
  EXPECT_EQ(GdipDrawLine(graphics, pen, 0, y, 20, y), Ok);
  GdipDeletePen(pen);
}

} // namespace

// A one-pixel line at y = 10.5 fills row 10 when pixels are the squares
// between whole numbers (PixelOffsetModeHalf, as the figures are drawn); with
// GDI+'s default, pixel centres on whole numbers, it lies across rows 10 and
// 11 half each.
TEST_F(GdiplusCanvas, PixelOffsetModeSaysWhereAPixelsCentreLies) {
  GdipSetPixelOffsetMode(graphics_, PixelOffsetModeHalf);
  draw_black_line_across(graphics_, 10.5f);
  GdipSetPixelOffsetMode(graphics_, PixelOffsetModeDefault);
  draw_black_line_across(graphics_, 14.5f);
  const QImage image = picture();
  EXPECT_EQ(qGreen(image.pixel(5, 10)), 0);
  EXPECT_EQ(qGreen(image.pixel(5, 9)), 255);
  EXPECT_EQ(qGreen(image.pixel(5, 11)), 255);
  EXPECT_NEAR(qGreen(image.pixel(5, 14)), 128, 16);
  EXPECT_NEAR(qGreen(image.pixel(5, 15)), 128, 16);
}

// Half-transparent blue over white: a pale blue, the white showing through.
TEST_F(GdiplusCanvas, TranslucentFillLeavesWhatWasUnder) {
  GdipSetPixelOffsetMode(graphics_, PixelOffsetModeHalf);
  GpSolidFill *blue = nullptr;
  ASSERT_EQ(GdipCreateSolidFill(0x800000FF, &blue), Ok);
  const GpPointF square[] = {{2, 2}, {12, 2}, {12, 12}, {2, 12}};
  EXPECT_EQ(GdipFillPolygon(graphics_, blue, square, 4, FillModeAlternate), Ok);
  EXPECT_EQ(GdipFillPolygon(graphics_, blue, square, 2, FillModeAlternate), InvalidParameter);
  GdipDeleteBrush(blue);
  const QImage image = picture();
  EXPECT_EQ(qBlue(image.pixel(6, 6)), 255);
  EXPECT_NEAR(qRed(image.pixel(6, 6)), 127, 2);
  EXPECT_EQ(image.pixel(15, 15), qRgb(255, 255, 255));
}

TEST(Gdiplus, RefusesAGraphicsBeforeStartupAndAVersionItDoesNotKnow) {
  const HDC dc = CreateCompatibleDC(nullptr);
  GpGraphics *graphics = nullptr;
  EXPECT_EQ(GdipCreateFromHDC(dc, &graphics), GdiplusNotInitialized);
  GdiplusStartupInput later;
  later.GdiplusVersion = 3;
  ULONG_PTR token = 0;
  EXPECT_EQ(GdiplusStartup(&token, &later, nullptr), UnsupportedGdiplusVersion);
  EXPECT_EQ(GdipCreateFromHDC(dc, &graphics), GdiplusNotInitialized);
  DeleteDC(dc);
}
