#include "shell/figure_drawing.h"

#include "documents/svg_figure.h"
#include "platform/bitmap_png.h"
#include "shell/save_file.h"
#include "shell/smooth_drawing.h"
#include "shell/wide_text.h"

#include <algorithm>
#include <cmath>

namespace {

// Upwards, in tenths of a degree.
constexpr int kVerticalEscapement = 900;

COLORREF colour_ref(Colour colour) { return RGB(colour.red, colour.green, colour.blue); }

int pixel(double coordinate) { return int(std::lround(coordinate)); }

HPEN pen_of(const Stroke &stroke) {
  return CreatePen(stroke.dashed ? PS_DASH : PS_SOLID, std::max(1, pixel(stroke.width)),
                   colour_ref(stroke.colour));
}

UINT align_of(TextAnchor anchor) {
  switch (anchor) {
  case TextAnchor::start:
    return TA_LEFT | TA_BASELINE;
  case TextAnchor::middle:
    return TA_CENTER | TA_BASELINE;
  case TextAnchor::end:
    return TA_RIGHT | TA_BASELINE;
  }
  return TA_LEFT | TA_BASELINE;
}

void draw_bands(HDC dc, const Figure &figure) {
  for (const FigureBand &band : figure.bands) {
    const RECT area = {
        pixel(std::min(band.from.x, band.to.x)), pixel(std::min(band.from.y, band.to.y)),
        pixel(std::max(band.from.x, band.to.x)), pixel(std::max(band.from.y, band.to.y))};
    const HBRUSH fill = CreateSolidBrush(colour_ref(band.fill));
    FillRect(dc, &area, fill);
    DeleteObject(fill);
  }
}

// See-through areas need GDI+: GDI has no blending of a fill. Without it the
// figure goes without them rather than hide what is under them.
void draw_areas(HDC dc, const Figure &figure) {
  if (figure.areas.empty()) {
    return;
  }
  SmoothDrawing smooth(dc);
  for (const FigureArea &area : figure.areas) {
    smooth.fill(area);
  }
}

void draw_lines(HDC dc, const Figure &figure) {
  for (const FigureLine &line : figure.lines) {
    const HPEN pen = pen_of(line.stroke);
    const HGDIOBJ previous = SelectObject(dc, pen);
    MoveToEx(dc, pixel(line.from.x), pixel(line.from.y), nullptr);
    LineTo(dc, pixel(line.to.x), pixel(line.to.y));
    SelectObject(dc, previous);
    DeleteObject(pen);
  }
}

// Whole pixels, aliased: only where GDI+ could not start.
void draw_rounded_polyline(HDC dc, const FigurePolyline &polyline) {
  std::vector<POINT> points;
  points.reserve(polyline.points.size());
  for (const FigurePoint &point : polyline.points) {
    points.push_back(POINT{pixel(point.x), pixel(point.y)});
  }
  const HPEN pen = pen_of(polyline.stroke);
  const HGDIOBJ previous = SelectObject(dc, pen);
  Polyline(dc, points.data(), int(points.size()));
  SelectObject(dc, previous);
  DeleteObject(pen);
}

// Curves through GDI+, antialiased at their points' fractions: the points of
// a slow slope rounded to whole pixels would draw it as a staircase.
void draw_polylines(HDC dc, const Figure &figure) {
  SmoothDrawing smooth(dc);
  for (const FigurePolyline &polyline : figure.polylines) {
    if (smooth.ready()) {
      smooth.polyline(polyline.points, polyline.stroke);
    } else {
      draw_rounded_polyline(dc, polyline);
    }
  }
}

void draw_texts(HDC dc, const Figure &figure) {
  SetBkMode(dc, TRANSPARENT);
  for (const FigureText &text : figure.texts) {
    const HFONT font =
        CreateFontW(-pixel(text.size), 0, text.vertical ? kVerticalEscapement : 0, 0, FW_NORMAL, 0,
                    0, 0, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                    ANTIALIASED_QUALITY, VARIABLE_PITCH | FF_SWISS, L"Arial");
    const HGDIOBJ previous = SelectObject(dc, font);
    SetTextColor(dc, colour_ref(text.colour));
    SetTextAlign(dc, align_of(text.anchor));
    const std::wstring words = widen(text.text);
    TextOutW(dc, pixel(text.at.x), pixel(text.at.y), words.c_str(), int(words.size()));
    SelectObject(dc, previous);
    DeleteObject(font);
  }
}

// A bitmap of 32 bits a pixel whatever the screen: a compatible bitmap of a
// fresh memory context would have one bit a pixel (its stock bitmap's), which
// no PNG of a figure can come from.
HBITMAP picture_bitmap(HDC dc, int width, int height) {
  BITMAPINFO format{};
  format.bmiHeader.biSize = sizeof format.bmiHeader;
  format.bmiHeader.biWidth = width;
  format.bmiHeader.biHeight = -height; // rows from the top, as drawn
  format.bmiHeader.biPlanes = 1;
  format.bmiHeader.biBitCount = 32;
  format.bmiHeader.biCompression = BI_RGB;
  void *bits = nullptr;
  return CreateDIBSection(dc, &format, DIB_RGB_COLORS, &bits, nullptr, 0);
}

} // namespace

void draw_figure(HDC dc, const Figure &figure) {
  const RECT whole = {0, 0, pixel(figure.width), pixel(figure.height)};
  const HBRUSH background = CreateSolidBrush(colour_ref(figure.background));
  FillRect(dc, &whole, background);
  DeleteObject(background);
  draw_bands(dc, figure);
  draw_areas(dc, figure);
  draw_lines(dc, figure);
  draw_polylines(dc, figure);
  draw_texts(dc, figure);
}

std::vector<std::uint8_t> figure_png(const Figure &figure) {
  const HDC dc = CreateCompatibleDC(nullptr);
  const HBITMAP bitmap = picture_bitmap(dc, pixel(figure.width), pixel(figure.height));
  if (!dc || !bitmap) {
    DeleteDC(dc);
    return {};
  }
  const HGDIOBJ previous = SelectObject(dc, bitmap);
  draw_figure(dc, figure);
  SelectObject(dc, previous);
  DeleteDC(dc);
  std::vector<std::uint8_t> png = png_of_bitmap(bitmap);
  DeleteObject(bitmap);
  return png;
}

void save_figure(HWND dialog, const std::string &path_utf8, bool png_type_picked,
                 const Figure &figure, const std::string &title) {
  const bool png = png_type_picked || (path_utf8.size() >= 4 &&
                                       path_utf8.compare(path_utf8.size() - 4, 4, ".png") == 0);
  if (!png) {
    save_or_say_why(dialog, path_utf8, bytes_of(svg_document(figure, title)));
    return;
  }
  const std::vector<std::uint8_t> picture = figure_png(figure);
  if (picture.empty()) { // nothing drawn: no empty file under the user's name
    MessageBoxA(dialog, ansi_of("L'image n'a pas pu être dessinée : rien n'a été écrit.").c_str(),
                ansi_of("Raté !").c_str(), MB_OK);
  } else {
    save_or_say_why(dialog, path_utf8, picture);
  }
}
