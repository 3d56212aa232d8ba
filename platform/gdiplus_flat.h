#pragma once

// The flat GDI+ calls the figures are drawn with: antialiased lines and
// polygons at fractional coordinates, over a device context that GDI draws
// on too. On Windows GDI+ ships with the system and the system's header
// takes this one's place (windows/include/platform); here the layer draws
// them with the device context's QPainter. Only what the program uses.

#include "platform/win32_ui.h"

#include <cstdint>

namespace Gdiplus {

using REAL = float;
using ARGB = DWORD; // 0xAARRGGBB
using ULONG_PTR = std::uintptr_t;

enum Status {
  Ok = 0,
  GenericError = 1,
  InvalidParameter = 2,
  UnsupportedGdiplusVersion = 17,
  GdiplusNotInitialized = 18,
};
using GpStatus = Status;

enum SmoothingMode {
  SmoothingModeDefault = 0,
  SmoothingModeHighSpeed = 1,
  SmoothingModeHighQuality = 2,
  SmoothingModeNone = 3,
  SmoothingModeAntiAlias = 4,
};

// Where a pixel's centre lies: at whole coordinates by default, at halves
// (pixel (0, 0) covering the square from 0 to 1, as SVG has it) with Half.
enum PixelOffsetMode {
  PixelOffsetModeDefault = 0,
  PixelOffsetModeHighSpeed = 1,
  PixelOffsetModeHighQuality = 2,
  PixelOffsetModeNone = 3,
  PixelOffsetModeHalf = 4,
};

enum Unit { UnitWorld = 0, UnitDisplay = 1, UnitPixel = 2 };
using GpUnit = Unit;

enum FillMode { FillModeAlternate = 0, FillModeWinding = 1 };
using GpFillMode = FillMode;

enum DashStyle { DashStyleSolid = 0, DashStyleDash = 1 };
using GpDashStyle = DashStyle;

enum LineJoin { LineJoinMiter = 0, LineJoinBevel = 1, LineJoinRound = 2 };
using GpLineJoin = LineJoin;

struct PointF {
  REAL X, Y;
};
using GpPointF = PointF;

struct GdiplusStartupInput {
  std::uint32_t GdiplusVersion = 1;
  void *DebugEventCallback = nullptr;
  BOOL SuppressBackgroundThread = FALSE;
  BOOL SuppressExternalCodecs = FALSE;
};
struct GdiplusStartupOutput {
  void *NotificationHook;
  void *NotificationUnhook;
};

class GpGraphics;
class GpPen;
class GpBrush;
using GpSolidFill = GpBrush; // the only brush the program makes

GpStatus GdiplusStartup(ULONG_PTR *token, const GdiplusStartupInput *input,
                        GdiplusStartupOutput *output);
void GdiplusShutdown(ULONG_PTR token);

// The drawing calls, where the system's C++ header puts them.
namespace DllExports {

// Draws on what the device context draws on, in the order of its calls.
GpStatus GdipCreateFromHDC(HDC dc, GpGraphics **graphics);
GpStatus GdipDeleteGraphics(GpGraphics *graphics);
GpStatus GdipSetSmoothingMode(GpGraphics *graphics, SmoothingMode mode);
GpStatus GdipSetPixelOffsetMode(GpGraphics *graphics, PixelOffsetMode mode);

GpStatus GdipCreatePen1(ARGB colour, REAL width, GpUnit unit, GpPen **pen);
GpStatus GdipDeletePen(GpPen *pen);
GpStatus GdipSetPenDashStyle(GpPen *pen, GpDashStyle style);
GpStatus GdipSetPenLineJoin(GpPen *pen, GpLineJoin join);

GpStatus GdipCreateSolidFill(ARGB colour, GpSolidFill **brush);
GpStatus GdipDeleteBrush(GpBrush *brush);

GpStatus GdipDrawLine(GpGraphics *graphics, GpPen *pen, REAL x1, REAL y1, REAL x2, REAL y2);
GpStatus GdipDrawLines(GpGraphics *graphics, GpPen *pen, const GpPointF *points, int count);
GpStatus GdipFillPolygon(GpGraphics *graphics, GpBrush *brush, const GpPointF *points, int count,
                         GpFillMode mode);

} // namespace DllExports
} // namespace Gdiplus
