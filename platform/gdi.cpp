// GDI on QPainter: pens, brushes, fonts and bitmaps selected into device
// contexts, lines, polylines, rectangles and text.

#include "gdi.h"

#include "qt_session.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <QPen>

#include <algorithm>
#include <map>
#include <memory>
#include <variant>

namespace {

struct Pen {
  QPen pen;
};
struct Brush {
  QColor colour;
};
struct Font {
  QFont font;
  int escapement; // tenths of a degree, counter-clockwise
};
struct Bitmap {
  QImage image;
};
using GdiObject = std::variant<Pen, Brush, Font, Bitmap>;

// State of one HDC: the handles selected into it, text settings and the current position. A memory
// context has no painter until a bitmap is selected, and drawing calls fail while it has none.
struct DeviceContext {
  std::unique_ptr<QPainter> painter;
  HPEN pen = nullptr;
  HBRUSH brush = nullptr;
  HFONT font = nullptr;
  HBITMAP bitmap = nullptr;
  COLORREF text_colour = RGB(0, 0, 0);
  int background_mode = OPAQUE;
  UINT text_align = TA_LEFT | TA_TOP;
  QPoint position;
};

// GDI handles are numbers of their own, apart from windows and icons.
UINT_PTR g_next_object = 0x40000000;

// Every pen, brush, font and bitmap by handle; the variant says which kind a handle is.
std::map<void *, GdiObject> &objects() {
  static std::map<void *, GdiObject> table;
  return table;
}
std::map<HDC, DeviceContext> &contexts() {
  static std::map<HDC, DeviceContext> table;
  return table;
}

// Shared by objects and device contexts, so an HDC never equals a pen or font handle; the first
// handle is 0x40000004.
void *new_handle() {
  g_next_object += 4;
  return reinterpret_cast<void *>(g_next_object);
}

template <typename Handle> Handle add(GdiObject object) {
  void *handle = new_handle();
  objects().emplace(handle, std::move(object));
  return static_cast<Handle>(handle);
}

// Null both for an unknown handle and for one of another kind, such as a brush handle given where
// a font is expected.
template <typename Kind> Kind *object_as(void *handle) {
  const auto found = objects().find(handle);
  return found == objects().end() ? nullptr : std::get_if<Kind>(&found->second);
}

DeviceContext *context(HDC dc) {
  const auto found = contexts().find(dc);
  return found == contexts().end() ? nullptr : &found->second;
}

QColor colour_of(COLORREF colour) {
  return QColor(GetRValue(colour), GetGValue(colour), GetBValue(colour));
}

// Antialiasing is turned on for both shapes and text on every painter made here.
void start_painter(DeviceContext &dc, QPaintDevice *device) {
  dc.painter = std::make_unique<QPainter>(device);
  dc.painter->setRenderHint(QPainter::Antialiasing);
  dc.painter->setRenderHint(QPainter::TextAntialiasing);
}

// The system's stock black pen, white brush and system font, which a fresh
// device context starts with.
QPen current_pen(const DeviceContext &dc) {
  // Falls back when no pen is selected or the selected handle is no longer in the table.
  if (const Pen *pen = object_as<Pen>(dc.pen)) {
    return pen->pen;
  }
  return QPen(Qt::black, 1);
}

} // namespace

// The painter begins on the device at once; close_paint_dc must follow to end it.
HDC open_paint_dc(QPaintDevice *device) {
  const HDC handle = static_cast<HDC>(new_handle());
  DeviceContext &dc = contexts()[handle];
  start_painter(dc, device);
  return handle;
}

// The painter is ended before the context is erased, so the painting finishes; an unknown handle
// is ignored.
void close_paint_dc(HDC handle) {
  if (DeviceContext *dc = context(handle)) {
    if (dc->painter) {
      dc->painter->end();
    }
    contexts().erase(handle);
  }
}

// An unknown or non-bitmap handle gives a null image.
QImage bitmap_image(HBITMAP bitmap) {
  const Bitmap *found = object_as<Bitmap>(bitmap);
  return found ? found->image : QImage();
}

QPainter *painter_of(HDC handle) {
  DeviceContext *dc = context(handle);
  return dc ? dc->painter.get() : nullptr;
}

const QFont *font_of(HFONT font) {
  const Font *found = object_as<Font>(font);
  return found ? &found->font : nullptr;
}

// Each call makes a new handle, with no escapement.
HFONT font_handle(const QFont &font) { return add<HFONT>(Font{font, 0}); }

// Only PS_DASH becomes a dashed line; every other style is drawn solid.
HPEN CreatePen(int style, int width, COLORREF colour) {
  QPen pen(colour_of(colour));
  // Width 0 is one pixel whatever the scale, as the system draws it.
  pen.setWidth(width);
  pen.setCosmetic(width == 0);
  pen.setStyle(style == PS_DASH ? Qt::DashLine : Qt::SolidLine);
  // Flat caps end a line at its end point; round joins soften corners of polylines.
  pen.setCapStyle(Qt::FlatCap);
  pen.setJoinStyle(Qt::RoundJoin);
  return add<HPEN>(Pen{pen});
}

HBRUSH CreateSolidBrush(COLORREF colour) { return add<HBRUSH>(Brush{colour_of(colour)}); }

// The width, orientation, charset, precision and quality arguments are ignored.
HFONT CreateFontW(int height, int, int escapement, int, int weight, DWORD italic, DWORD underline,
                  DWORD strike_out, DWORD, DWORD, DWORD, DWORD, DWORD pitch_and_family,
                  LPCWSTR face) {
  // A Qt session is set up before any QFont is built.
  ensure_qt_session();
  QFont font(face ? QString::fromWCharArray(face) : QString());
  // The low two bits hold the pitch and the high nibble the family; fixed pitch or the modern
  // family both ask for a monospaced font.
  if ((pitch_and_family & 0x3) == FIXED_PITCH || (pitch_and_family & 0xF0) == FF_MODERN) {
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
  } else if ((pitch_and_family & 0xF0) == FF_SWISS) {
    font.setStyleHint(QFont::SansSerif);
  }
  // Either sign becomes a pixel size: -12 and 12 both give 12 pixels; 0 keeps the family's default
  // size.
  if (height != 0) {
    font.setPixelSize(height < 0 ? -height : height);
  }
  if (weight > 0) {
    // Weights outside 100 to 900 are clamped, so 1000 becomes 900 and 50 becomes 100; 0 keeps the
    // default weight.
    font.setWeight(QFont::Weight(std::clamp(weight, 100, 900)));
  }
  font.setItalic(italic != 0);
  font.setUnderline(underline != 0);
  font.setStrikeOut(strike_out != 0);
  return add<HFONT>(Font{font, escapement});
}

HFONT CreateFontIndirectW(const LOGFONTW *font) {
  if (!font) {
    return nullptr;
  }
  return CreateFontW(font->lfHeight, font->lfWidth, font->lfEscapement, font->lfOrientation,
                     font->lfWeight, font->lfItalic, font->lfUnderline, font->lfStrikeOut,
                     font->lfCharSet, font->lfOutPrecision, font->lfClipPrecision, font->lfQuality,
                     font->lfPitchAndFamily, font->lfFaceName);
}

// Only font handles are described; any other handle, or a buffer smaller than a LOGFONTW, gives 0.
int GetObjectW(HGDIOBJ object, int size, void *out) {
  const Font *found = object_as<Font>(object);
  if (!found || !out || size < int(sizeof(LOGFONTW))) {
    return 0;
  }
  LOGFONTW described{};
  // The height the font is drawn at, in the pixels the program sees, whether
  // it was asked for in pixels or in points.
  described.lfHeight = -QFontInfo(found->font).pixelSize();
  described.lfEscapement = found->escapement;
  described.lfWeight = found->font.weight();
  described.lfItalic = found->font.italic();
  described.lfUnderline = found->font.underline();
  described.lfStrikeOut = found->font.strikeOut();
  // Only two answers: fixed pitch in the modern family, or the default pitch.
  described.lfPitchAndFamily = found->font.fixedPitch() ? FIXED_PITCH | FF_MODERN : DEFAULT_PITCH;
  // At most 31 characters, so the zeroed 32nd element of lfFaceName ends the name.
  const std::wstring face = found->font.family().left(31).toStdWString();
  std::copy(face.begin(), face.end(), described.lfFaceName);
  *static_cast<LOGFONTW *>(out) = described;
  return int(sizeof(LOGFONTW));
}

// Both axes always report 96; every other index gives 0.
int GetDeviceCaps(HDC, int index) { return index == LOGPIXELSX || index == LOGPIXELSY ? 96 : 0; }

// An entry with no painter and nothing selected; drawing into it works only after SelectObject
// gives it a bitmap.
HDC CreateCompatibleDC(HDC) {
  const HDC handle = static_cast<HDC>(new_handle());
  contexts()[handle];
  return handle;
}

HBITMAP CreateCompatibleBitmap(HDC, int width, int height) {
  if (width <= 0 || height <= 0) {
    return nullptr;
  }
  QImage image(width, height, QImage::Format_RGB32);
  if (image.isNull()) {
    return nullptr;
  }
  // Filled so the image starts defined rather than holding whatever memory it got.
  image.fill(Qt::black); // the system's new bitmaps hold no picture yet
  return add<HBITMAP>(Bitmap{image});
}

// Accepts only uncompressed 32-bit DIBs without a file section, and only top-down ones (negative
// biHeight): a height of -50 gives 50 rows.
HBITMAP CreateDIBSection(HDC, const BITMAPINFO *format, UINT usage, void **bits, HANDLE section,
                         DWORD) {
  if (bits) {
    *bits = nullptr;
  }
  if (!format || usage != DIB_RGB_COLORS || section) {
    return nullptr;
  }
  const BITMAPINFOHEADER &header = format->bmiHeader;
  if (header.biSize < sizeof header || header.biPlanes != 1 || header.biBitCount != 32 ||
      header.biCompression != BI_RGB || header.biWidth <= 0 || header.biHeight >= 0) {
    return nullptr;
  }
  // Format_RGB32 is these bytes: 0xffRRGGBB words, rows top-down, no padding.
  QImage image(header.biWidth, -header.biHeight, QImage::Format_RGB32);
  if (image.isNull()) {
    return nullptr;
  }
  image.fill(Qt::black);
  const HBITMAP handle = add<HBITMAP>(Bitmap{std::move(image)});
  // The pointer is into the image the table holds, so writes through it show in the bitmap while
  // the handle lives.
  if (bits) {
    *bits = object_as<Bitmap>(handle)->image.bits();
  }
  return handle;
}

BOOL DeleteDC(HDC handle) {
  DeviceContext *dc = context(handle);
  if (!dc) {
    return FALSE;
  }
  dc->painter.reset();
  contexts().erase(handle);
  return TRUE;
}

// Gives back the handle previously selected of the same kind, which is null on the first
// selection, or null when the context or object is unknown.
HGDIOBJ SelectObject(HDC handle, HGDIOBJ object) {
  DeviceContext *dc = context(handle);
  const auto found = objects().find(object);
  if (!dc || found == objects().end()) {
    return nullptr;
  }
  if (std::holds_alternative<Pen>(found->second)) {
    return std::exchange(dc->pen, static_cast<HPEN>(object));
  }
  if (std::holds_alternative<Brush>(found->second)) {
    return std::exchange(dc->brush, static_cast<HBRUSH>(object));
  }
  if (std::holds_alternative<Font>(found->second)) {
    return std::exchange(dc->font, static_cast<HFONT>(object));
  }
  // A bitmap: the memory device context now draws into it.
  dc->painter.reset();
  const HBITMAP previous = std::exchange(dc->bitmap, static_cast<HBITMAP>(object));
  start_painter(*dc, &std::get<Bitmap>(found->second).image);
  return previous;
}

// Pens, brushes and fonts are deleted even while selected; drawing then falls back to defaults, as
// current_pen and TextOutW show.
BOOL DeleteObject(HGDIOBJ object) {
  const auto found = objects().find(object);
  if (found == objects().end()) {
    return FALSE;
  }
  // Only a selected bitmap blocks deletion, because a live painter still draws into its image.
  for (auto &[handle, dc] : contexts()) {
    if (dc.bitmap == object) { // still selected: the system refuses
      return FALSE;
    }
  }
  objects().erase(found);
  return TRUE;
}

int FillRect(HDC handle, const RECT *rect, HBRUSH brush) {
  DeviceContext *dc = context(handle);
  const Brush *fill = object_as<Brush>(brush);
  if (!dc || !dc->painter || !rect || !fill) {
    return 0;
  }
  // GDI rectangles exclude right and bottom: {0, 0, 10, 5} becomes QRect corners (0, 0) and (9,
  // 4), 10 by 5 pixels.
  dc->painter->fillRect(
      QRect(QPoint(rect->left, rect->top), QPoint(rect->right - 1, rect->bottom - 1)),
      fill->colour);
  return 1;
}

BOOL MoveToEx(HDC handle, int x, int y, POINT *previous) {
  DeviceContext *dc = context(handle);
  if (!dc) {
    return FALSE;
  }
  if (previous) {
    *previous = POINT{dc->position.x(), dc->position.y()};
  }
  // Moves the current position without drawing; LineTo starts from it.
  dc->position = QPoint(x, y);
  return TRUE;
}

BOOL LineTo(HDC handle, int x, int y) {
  DeviceContext *dc = context(handle);
  if (!dc || !dc->painter) {
    return FALSE;
  }
  dc->painter->setPen(current_pen(*dc));
  dc->painter->drawLine(dc->position, QPoint(x, y));
  // The end point becomes the new position, so successive LineTo calls draw a connected line.
  dc->position = QPoint(x, y);
  return TRUE;
}

BOOL Polyline(HDC handle, const POINT *points, int count) {
  DeviceContext *dc = context(handle);
  if (!dc || !dc->painter || !points || count < 2) {
    return FALSE;
  }
  // One path rather than separate lines, so the pen's round joins apply at each corner; the
  // current position is left as it was.
  QPainterPath path(QPointF(points[0].x, points[0].y));
  for (int i = 1; i < count; ++i) {
    path.lineTo(points[i].x, points[i].y);
  }
  dc->painter->setPen(current_pen(*dc));
  dc->painter->setBrush(Qt::NoBrush);
  dc->painter->drawPath(path);
  return TRUE;
}

COLORREF SetTextColor(HDC handle, COLORREF colour) {
  DeviceContext *dc = context(handle);
  // Each setter returns the previous value, or 0 for an unknown context.
  return dc ? std::exchange(dc->text_colour, colour) : 0;
}

int SetBkMode(HDC handle, int mode) {
  DeviceContext *dc = context(handle);
  return dc ? std::exchange(dc->background_mode, mode) : 0;
}

UINT SetTextAlign(HDC handle, UINT align) {
  DeviceContext *dc = context(handle);
  return dc ? std::exchange(dc->text_align, align) : 0;
}

BOOL TextOutW(HDC handle, int x, int y, LPCWSTR text, int length) {
  DeviceContext *dc = context(handle);
  if (!dc || !dc->painter || !text || length < 0) {
    return FALSE;
  }
  const QString shown = QString::fromWCharArray(text, length);
  const Font *font = object_as<Font>(dc->font);
  QPainter &painter = *dc->painter;
  painter.save();
  if (font) {
    painter.setFont(font->font);
  }
  const QFontMetrics metrics(painter.font());
  // The reference point, turned with the text when it has an escapement.
  painter.translate(x, y);
  if (font && font->escapement != 0) {
    // Escapement is tenths of a degree counter-clockwise, while Qt's rotation with y downwards
    // turns clockwise: 900 gives -90 degrees, text running upwards.
    painter.rotate(-font->escapement / 10.0);
  }
  const int width = metrics.horizontalAdvance(shown);
  int left = 0;
  // TA_CENTER includes the TA_RIGHT bit, so it is tested first: a text 80 pixels wide and centred
  // starts at -40.
  if ((dc->text_align & TA_CENTER) == TA_CENTER) {
    left = -width / 2;
  } else if (dc->text_align & TA_RIGHT) {
    left = -width;
  }
  int baseline = metrics.ascent();
  // TA_BASELINE includes the TA_BOTTOM bit, so it is tested first; with TA_TOP the baseline lies
  // one ascent below y.
  if ((dc->text_align & TA_BASELINE) == TA_BASELINE) {
    baseline = 0;
  } else if (dc->text_align & TA_BOTTOM) {
    baseline = -metrics.descent();
  }
  painter.setPen(colour_of(dc->text_colour));
  painter.drawText(QPoint(left, baseline), shown);
  // Restored so the font, rotation and pen do not carry into later drawing on this context.
  painter.restore();
  return TRUE;
}
