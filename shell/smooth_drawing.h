#pragma once

// Curves drawn smooth on a device context: antialiased, at the fractions of
// a pixel the figure gives, through GDI+ (the system's on Windows, the
// layer's on Linux). GDI+ starts with the first drawing, not with the
// program: a session that shows no figure never pays for it.

#include "documents/figure.h"
#include "platform/win32_ui.h"

#include <vector>

namespace Gdiplus {
class GpGraphics;
}

class SmoothDrawing {
public:
  // Draws on `dc` in the figure's coordinates, pixel (0, 0) covering the
  // square from (0, 0) to (1, 1) as in the SVG files. Whatever GDI drew on
  // the context before stays under what this draws.
  explicit SmoothDrawing(HDC dc);
  ~SmoothDrawing();
  SmoothDrawing(const SmoothDrawing &) = delete;
  SmoothDrawing &operator=(const SmoothDrawing &) = delete;

  // False when GDI+ could not start or refused the context: nothing is drawn.
  bool ready() const { return graphics_ != nullptr; }

  void polyline(const std::vector<FigurePoint> &points, const Stroke &stroke);
  // The area's inside, blended with what is under it by its opacity.
  void fill(const FigureArea &area);

private:
  Gdiplus::GpGraphics *graphics_ = nullptr;
};
