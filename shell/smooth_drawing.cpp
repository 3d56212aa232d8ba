#include "shell/smooth_drawing.h"

#include "platform/gdiplus_flat.h"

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
    if (started_)
      GdiplusShutdown(token_);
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

ARGB argb(Colour colour) {
  return ARGB(0xFF) << 24 | ARGB(colour.red) << 16 | ARGB(colour.green) << 8 | ARGB(colour.blue);
}

std::vector<GpPointF> points_of(const std::vector<FigurePoint> &points) {
  std::vector<GpPointF> converted;
  converted.reserve(points.size());
  for (const FigurePoint &point : points)
    converted.push_back(GpPointF{REAL(point.x), REAL(point.y)});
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
  if (graphics_)
    GdipDeleteGraphics(graphics_);
}

void SmoothDrawing::polyline(const std::vector<FigurePoint> &points, const Stroke &stroke) {
  if (!graphics_ || points.size() < 2)
    return;
  GpPen *pen = nullptr;
  if (GdipCreatePen1(argb(stroke.colour), REAL(stroke.width), UnitPixel, &pen) != Ok)
    return;
  GdipSetPenLineJoin(pen, LineJoinRound);
  if (stroke.dashed)
    GdipSetPenDashStyle(pen, DashStyleDash);
  const std::vector<GpPointF> drawn = points_of(points);
  GdipDrawLines(graphics_, pen, drawn.data(), int(drawn.size()));
  GdipDeletePen(pen);
}
