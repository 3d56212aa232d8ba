#include "shell/smooth_drawing.h"

#include "platform/gdiplus_flat.h"

#include <algorithm>

using namespace Gdiplus;
using namespace Gdiplus::DllExports;

namespace {

// GDI+ for the rest of the program's life, from the first figure drawn;
// shut down with the program's static objects, once every window is gone.
class GdiplusSession {
public:
  GdiplusSession() {
    const GdiplusStartupInput input;
    started_ = GdiplusStartup(&token_, &input, nullptr) == Ok;
  }
  ~GdiplusSession() {
    if (started_) {
      GdiplusShutdown(token_);
    }
  }
  GdiplusSession(const GdiplusSession &) = delete;
  GdiplusSession &operator=(const GdiplusSession &) = delete;
  bool started() const { return started_; }

private:
  ULONG_PTR token_ = 0;
  bool started_ = false;
};

bool gdiplus_started() {
  static const GdiplusSession session;
  return session.started();
}

ARGB argb(Colour colour, double opacity = 1) {
  const auto alpha = ARGB(opacity * 255 + 0.5) & 0xFF;
  return alpha << 24 | ARGB(colour.red) << 16 | ARGB(colour.green) << 8 | ARGB(colour.blue);
}

std::vector<GpPointF> points_of(const std::vector<FigurePoint> &points) {
  std::vector<GpPointF> converted;
  converted.reserve(points.size());
  for (const FigurePoint &point : points) {
    converted.push_back(GpPointF{REAL(point.x), REAL(point.y)});
  }
  return converted;
}

} // namespace

SmoothDrawing::SmoothDrawing(HDC dc) {
  if (!gdiplus_started() || GdipCreateFromHDC(dc, &graphics_) != Ok) {
    graphics_ = nullptr;
    return;
  }
  GdipSetSmoothingMode(graphics_, SmoothingModeAntiAlias);
  GdipSetPixelOffsetMode(graphics_, PixelOffsetModeHalf);
}

SmoothDrawing::~SmoothDrawing() {
  if (graphics_) {
    GdipDeleteGraphics(graphics_);
  }
}

void SmoothDrawing::polyline(const std::vector<FigurePoint> &points, const Stroke &stroke) {
  if (!graphics_ || points.size() < 2) {
    return;
  }
  GpPen *pen = nullptr;
  if (GdipCreatePen1(argb(stroke.colour), REAL(stroke.width), UnitPixel, &pen) != Ok) {
    return;
  }
  GdipSetPenLineJoin(pen, LineJoinRound);
  if (stroke.dashed) {
    GdipSetPenDashStyle(pen, DashStyleDash);
  }
  const std::vector<GpPointF> drawn = points_of(points);
  GdipDrawLines(graphics_, pen, drawn.data(), int(drawn.size()));
  GdipDeletePen(pen);
}

void SmoothDrawing::fill(const FigureArea &area) {
  if (!graphics_ || area.outline.size() < 3) {
    return;
  }
  GpSolidFill *brush = nullptr;
  if (GdipCreateSolidFill(argb(area.fill, std::clamp(area.opacity, 0.0, 1.0)), &brush) != Ok) {
    return;
  }
  const std::vector<GpPointF> outline = points_of(area.outline);
  GdipFillPolygon(graphics_, brush, outline.data(), int(outline.size()), FillModeAlternate);
  GdipDeleteBrush(brush);
}
