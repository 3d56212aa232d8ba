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
  if (under_wine()) {
    GTEST_SKIP() << "Wine's GDI+ does not antialias";
  }
  Figure figure{};
  figure.width = kWidth;
  figure.height = kHeight;
  figure.background = {255, 255, 255};
  const auto curve_y = [](double x) { return 12 + 0.07 * x; };
  FigurePolyline slope{{}, {{0, 0, 0}, 2, false}};
  for (int x = 0; x <= kWidth; ++x) {
    slope.points.push_back({double(x), curve_y(x)});
  }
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

// A see-through area over a pale band and over the background: both show
// through it, blended by its opacity; the curve drawn after it stays whole.
TEST(FigureDrawing, SeeThroughAreaShowsWhatIsUnder) {
  Figure figure{};
  figure.width = kWidth;
  figure.height = kHeight;
  figure.background = {255, 255, 255};
  figure.bands.push_back({{0, 0}, {110, kHeight}, {200, 240, 200}});
  figure.areas.push_back({{{20, 5}, {200, 5}, {200, 35}, {20, 35}}, {0, 0, 255}, 0.5});
  figure.polylines.push_back({{{0, 30.5}, {kWidth, 30.5}}, {{255, 0, 0}, 3, false}});
  const std::vector<std::uint32_t> picture = picture_of(figure);
  ASSERT_EQ(picture.size(), std::size_t(kWidth * kHeight));
  const auto rgb = [&picture](int x, int y) {
    const std::uint32_t pixel = picture[std::size_t(y * kWidth + x)];
    return std::vector<int>{int(pixel >> 16 & 0xFF), int(pixel >> 8 & 0xFF), int(pixel & 0xFF)};
  };
  const auto close_to = [](std::vector<int> seen, std::vector<int> expected) {
    for (std::size_t i = 0; i < 3; ++i) {
      if (std::abs(seen[i] - expected[i]) > 3) {
        return false;
      }
    }
    return true;
  };
  EXPECT_TRUE(close_to(rgb(60, 20), {100, 120, 228})) << "over the band";
  EXPECT_TRUE(close_to(rgb(150, 20), {128, 128, 255})) << "over the background";
  EXPECT_TRUE(close_to(rgb(10, 20), {200, 240, 200})) << "the band beside the area";
  EXPECT_TRUE(close_to(rgb(150, 30), {255, 0, 0})) << "the curve over the area";
}
