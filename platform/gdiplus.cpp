// The flat GDI+ calls on the QPainter of a device context: antialiased
// strokes and fills at fractional coordinates.

#include "gdiplus_flat.h"

#include "gdi.h"

#include <QPainter>
#include <QPen>
#include <QPolygonF>

namespace Gdiplus {

class GpGraphics {
public:
  HDC dc;
  SmoothingMode smoothing = SmoothingModeDefault;
  PixelOffsetMode offset = PixelOffsetModeDefault;
};

class GpPen {
public:
  QPen pen;
};

class GpBrush {
public:
  QColor colour;
};

namespace {

int g_started = 0; // startups not yet shut down

QColor colour_of(ARGB argb) {
  return QColor(int(argb >> 16 & 0xFF), int(argb >> 8 & 0xFF), int(argb & 0xFF),
                int(argb >> 24 & 0xFF));
}

// QPainter's pixel (0, 0) covers the square from 0 to 1, as GDI+'s does at
// PixelOffsetModeHalf; GDI+'s default puts pixel centres on whole numbers.
QPointF device_point(const GpGraphics &graphics, REAL x, REAL y) {
  const double shift = graphics.offset == PixelOffsetModeHalf ? 0 : 0.5;
  return QPointF(x + shift, y + shift);
}

bool smooth(const GpGraphics &graphics) {
  return graphics.smoothing == SmoothingModeAntiAlias ||
         graphics.smoothing == SmoothingModeHighQuality;
}

// The painter of the graphics' device context, set for one GDI+ call and
// given back to GDI as it was.
class Painting {
public:
  explicit Painting(const GpGraphics &graphics) : painter_(painter_of(graphics.dc)) {
    if (!painter_) {
      return;
    }
    painter_->save();
    painter_->setRenderHint(QPainter::Antialiasing, smooth(graphics));
  }
  ~Painting() {
    if (painter_) {
      painter_->restore();
    }
  }
  Painting(const Painting &) = delete;
  Painting &operator=(const Painting &) = delete;
  QPainter *operator->() const { return painter_; }
  explicit operator bool() const { return painter_ != nullptr; }

private:
  QPainter *painter_;
};

} // namespace

GpStatus GdiplusStartup(ULONG_PTR *token, const GdiplusStartupInput *input,
                        GdiplusStartupOutput *output) {
  if (!token || !input) {
    return InvalidParameter;
  }
  if (input->GdiplusVersion != 1) {
    return UnsupportedGdiplusVersion;
  }
  if (output) {
    *output = {nullptr, nullptr};
  }
  *token = ULONG_PTR(++g_started);
  return Ok;
}

void GdiplusShutdown(ULONG_PTR) {
  if (g_started > 0) {
    --g_started;
  }
}

namespace DllExports {

GpStatus GdipCreateFromHDC(HDC dc, GpGraphics **graphics) {
  if (!graphics || !dc) {
    return InvalidParameter;
  }
  if (g_started == 0) {
    return GdiplusNotInitialized;
  }
  *graphics = new GpGraphics{dc};
  return Ok;
}

GpStatus GdipDeleteGraphics(GpGraphics *graphics) {
  if (!graphics) {
    return InvalidParameter;
  }
  delete graphics;
  return Ok;
}

GpStatus GdipSetSmoothingMode(GpGraphics *graphics, SmoothingMode mode) {
  if (!graphics || mode < SmoothingModeDefault || mode > SmoothingModeAntiAlias) {
    return InvalidParameter;
  }
  graphics->smoothing = mode;
  return Ok;
}

GpStatus GdipSetPixelOffsetMode(GpGraphics *graphics, PixelOffsetMode mode) {
  if (!graphics || mode < PixelOffsetModeDefault || mode > PixelOffsetModeHalf) {
    return InvalidParameter;
  }
  graphics->offset = mode;
  return Ok;
}

GpStatus GdipCreatePen1(ARGB colour, REAL width, GpUnit unit, GpPen **pen) {
  if (!pen || width < 0 || (unit != UnitWorld && unit != UnitPixel)) {
    return InvalidParameter;
  }
  // GDI+'s new pen: solid, flat ends, mitred corners.
  QPen drawn(colour_of(colour), width, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
  *pen = new GpPen{drawn};
  return Ok;
}

GpStatus GdipDeletePen(GpPen *pen) {
  if (!pen) {
    return InvalidParameter;
  }
  delete pen;
  return Ok;
}

GpStatus GdipSetPenDashStyle(GpPen *pen, GpDashStyle style) {
  if (!pen) {
    return InvalidParameter;
  }
  switch (style) {
  case DashStyleSolid:
    pen->pen.setStyle(Qt::SolidLine);
    return Ok;
  case DashStyleDash: // three widths on, one off
    pen->pen.setDashPattern({3, 1});
    return Ok;
  }
  return InvalidParameter;
}

GpStatus GdipSetPenLineJoin(GpPen *pen, GpLineJoin join) {
  if (!pen) {
    return InvalidParameter;
  }
  switch (join) {
  case LineJoinMiter:
    pen->pen.setJoinStyle(Qt::MiterJoin);
    return Ok;
  case LineJoinBevel:
    pen->pen.setJoinStyle(Qt::BevelJoin);
    return Ok;
  case LineJoinRound:
    pen->pen.setJoinStyle(Qt::RoundJoin);
    return Ok;
  }
  return InvalidParameter;
}

GpStatus GdipCreateSolidFill(ARGB colour, GpSolidFill **brush) {
  if (!brush) {
    return InvalidParameter;
  }
  *brush = new GpBrush{colour_of(colour)};
  return Ok;
}

GpStatus GdipDeleteBrush(GpBrush *brush) {
  if (!brush) {
    return InvalidParameter;
  }
  delete brush;
  return Ok;
}

GpStatus GdipDrawLine(GpGraphics *graphics, GpPen *pen, REAL x1, REAL y1, REAL x2, REAL y2) {
  const GpPointF ends[] = {{x1, y1}, {x2, y2}};
  return GdipDrawLines(graphics, pen, ends, 2);
}

GpStatus GdipDrawLines(GpGraphics *graphics, GpPen *pen, const GpPointF *points, int count) {
  if (!graphics || !pen || !points || count < 2) {
    return InvalidParameter;
  }
  const Painting painter(*graphics);
  if (!painter) {
    return GenericError;
  }
  QPolygonF line;
  line.reserve(count);
  for (int i = 0; i < count; ++i) {
    line.append(device_point(*graphics, points[i].X, points[i].Y));
  }
  painter->setPen(pen->pen);
  painter->setBrush(Qt::NoBrush);
  painter->drawPolyline(line);
  return Ok;
}

GpStatus GdipFillPolygon(GpGraphics *graphics, GpBrush *brush, const GpPointF *points, int count,
                         GpFillMode mode) {
  if (!graphics || !brush || !points || count < 3 ||
      (mode != FillModeAlternate && mode != FillModeWinding)) {
    return InvalidParameter;
  }
  const Painting painter(*graphics);
  if (!painter) {
    return GenericError;
  }
  QPolygonF area;
  area.reserve(count);
  for (int i = 0; i < count; ++i) {
    area.append(device_point(*graphics, points[i].X, points[i].Y));
  }
  painter->setPen(Qt::NoPen);
  painter->setBrush(brush->colour);
  painter->drawPolygon(area, mode == FillModeWinding ? Qt::WindingFill : Qt::OddEvenFill);
  return Ok;
}

} // namespace DllExports
} // namespace Gdiplus
