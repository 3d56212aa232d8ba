// A figure drawn as the envelope dialog draws it, its picture read back from
// the bitmap's bits: on Linux through the layer, on Windows through the
// system's GDI and GDI+ (tests/windows builds this file too).

#include "shell/figure_drawing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

namespace {

constexpr int kWidth = 220, kHeight = 40;

// The figure's picture, blue green red and a byte a pixel, rows from the top.
std::vector<std::uint32_t> picture_of(const Figure &figure) {
  BITMAPINFO format{};
  format.bmiHeader.biSize = sizeof format.bmiHeader;
  format.bmiHeader.biWidth = kWidth;
  format.bmiHeader.biHeight = -kHeight;
  format.bmiHeader.biPlanes = 1;
  format.bmiHeader.biBitCount = 32;
  format.bmiHeader.biCompression = BI_RGB;
  void *bits = nullptr;
  const HDC dc = CreateCompatibleDC(nullptr);
  const HBITMAP bitmap = CreateDIBSection(dc, &format, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (!bitmap || !bits) {
    DeleteDC(dc);
    return {};
  }
  const HGDIOBJ previous = SelectObject(dc, bitmap);
  draw_figure(dc, figure);
  SelectObject(dc, previous);
  DeleteDC(dc);
  const auto *pixels = static_cast<const std::uint32_t *>(bits);
  std::vector<std::uint32_t> picture(pixels, pixels + kWidth * kHeight);
  DeleteObject(bitmap);
  return picture;
}

#ifdef _WIN32
// Wine's GDI+ (8.0) draws every stroke without antialiasing, whatever the
// smoothing mode asks: there the picture cannot show what Windows' does.
bool under_wine() {
  const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
  return ntdll && GetProcAddress(ntdll, "wine_get_version");
}
#else
bool under_wine() { return false; }
#endif

} // namespace

// A slow slope, one point a pixel as the envelope's curves have them: drawn
// at the points' fractions, each column's ink is centred on the curve; the
// points rounded to whole pixels would draw a staircase, up to half a pixel
// off, with flat treads.
TEST(FigureDrawing, SlowSlopeFollowsItsPointsFractions) {
  if (under_wine())
    GTEST_SKIP() << "Wine's GDI+ does not antialias";
  Figure figure{};
  figure.width = kWidth;
  figure.height = kHeight;
  figure.background = {255, 255, 255};
  const auto curve_y = [](double x) { return 12 + 0.07 * x; };
  FigurePolyline slope{{}, {{0, 0, 0}, 2, false}};
  for (int x = 0; x <= kWidth; ++x)
    slope.points.push_back({double(x), curve_y(x)});
  figure.polylines.push_back(slope);
  const std::vector<std::uint32_t> picture = picture_of(figure);
  ASSERT_EQ(picture.size(), std::size_t(kWidth * kHeight));

  double worst = 0;
  int greys = 0;
  for (int column = 10; column < kWidth - 10; ++column) {
    double ink = 0, moment = 0;
    for (int row = 0; row < kHeight; ++row) {
      const int green = int(picture[std::size_t(row * kWidth + column)] >> 8 & 0xFF);
      const double darkness = 255 - green;
      ink += darkness;
      moment += darkness * (row + 0.5);
      greys += green > 40 && green < 215;
    }
    ASSERT_GT(ink, 0) << "nothing drawn in column " << column;
    worst = std::max(worst, std::abs(moment / ink - curve_y(column + 0.5)));
  }
  EXPECT_LT(worst, 0.2) << "pixels off the curve";
  EXPECT_GT(greys, kWidth) << "antialiased: the edges in greys";
}
