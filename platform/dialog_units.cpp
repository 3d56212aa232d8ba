#include "dialog_units.h"

#include "qt_session.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QRawFont>
#include <QScreen>

#include <cstdint>
#include <cstdlib>

namespace {

constexpr int kDefaultDpi = 96;

std::uint16_t big_endian_u16(const QByteArray &table, int offset) {
  return static_cast<std::uint16_t>((static_cast<std::uint8_t>(table[offset]) << 8) |
                                    static_cast<std::uint8_t>(table[offset + 1]));
}

// The system's character height comes from the font's Windows ascent and
// descent (OS/2 table), each scaled to the pixel size and rounded; Qt's own
// metrics may use other tables, which would shrink every dialog.
bool windows_metrics(const QFont &font, int pixel_size, int &ascent, int &descent) {
  const QRawFont raw = QRawFont::fromFont(font);
  const QByteArray os2 = raw.fontTable("OS/2");
  const QByteArray head = raw.fontTable("head");
  if (os2.size() < 78 || head.size() < 20) {
    return false;
  }
  const int units_per_em = big_endian_u16(head, 18);
  if (units_per_em == 0) {
    return false;
  }
  ascent = mul_div(big_endian_u16(os2, 74), pixel_size, units_per_em);
  descent = mul_div(big_endian_u16(os2, 76), pixel_size, units_per_em);
  return ascent > 0;
}

// Whether the font carries a bitmap strike drawn for this pixel size (EBLC
// table: a 32-bit version, the number of strikes, then 48-byte records whose
// bytes 44 and 45 are the strike's horizontal and vertical pixels per em).
bool has_bitmap_strike(const QFont &font, int pixel_size) {
  const QByteArray eblc = QRawFont::fromFont(font).fontTable("EBLC");
  constexpr int kHeader = 8, kRecord = 48, kPpemY = 45;
  if (eblc.size() < kHeader) {
    return false;
  }
  const int strikes = (big_endian_u16(eblc, 4) << 16) | big_endian_u16(eblc, 6);
  for (int i = 0; i < strikes && kHeader + (i + 1) * kRecord <= eblc.size(); ++i) {
    if (static_cast<std::uint8_t>(eblc[kHeader + i * kRecord + kPpemY]) == pixel_size) {
      return true;
    }
  }
  return false;
}

} // namespace

// A desktop's scaling (Xft.dpi, QT_SCALE_FACTOR, QT_FONT_DPI) reaches Qt as a
// device pixel ratio over a logical resolution: the screen's resolution in
// device pixels is the two together.
int screen_dpi() {
  const QScreen *screen = QGuiApplication::primaryScreen();
  const int dpi = screen ? qRound(screen->logicalDotsPerInchY() * screen->devicePixelRatio()) : 0;
  return dpi > 0 ? dpi : kDefaultDpi;
}

int program_dpi(const QScreen *screen) {
  const QScreen *primary = QGuiApplication::primaryScreen();
  if (!screen || !primary || primary->logicalDotsPerInchY() <= 0) {
    return kDefaultDpi;
  }
  return qRound(kDefaultDpi * screen->logicalDotsPerInchY() / primary->logicalDotsPerInchY());
}

qreal screen_scale() {
  const QScreen *screen = QGuiApplication::primaryScreen();
  const qreal scale = screen ? screen->devicePixelRatio() : 1.0;
  return scale > 0 ? scale : 1.0;
}

int to_logical(int device_pixels, qreal scale) { return qRound(device_pixels / scale); }

QSize at_screen_resolution(const QSize &size) {
  const int dpi = screen_dpi();
  const qreal scale = screen_scale();
  return QSize(to_logical(mul_div(size.width(), dpi, 96), scale),
               to_logical(mul_div(size.height(), dpi, 96), scale));
}

int mul_div(int a, int b, int c) {
  if (c == 0) {
    return -1;
  }
  const std::int64_t product = static_cast<std::int64_t>(a) * b;
  const std::int64_t half = std::llabs(c) / 2;
  const bool negative = (product < 0) != (c < 0);
  const std::int64_t magnitude = (std::llabs(product) + half) / std::llabs(c);
  return static_cast<int>(negative ? -magnitude : magnitude);
}

DialogFont make_dialog_font(const QString &face, int point_size, int weight, bool italic) {
  ensure_qt_session();
  DialogFont result;
  // Sizes in device pixels, as the system computes them at the screen's
  // resolution; Qt's widgets take them divided by the device pixel ratio.
  const int pixel_size = mul_div(point_size > 0 ? point_size : 8, screen_dpi(), 72);
  result.scale = screen_scale();
  result.font = QFont(resolve_dialog_face(face));
  result.font.setPixelSize(pixel_size);
  // Weights of the templates are Windows weights (0 meaning normal).
  result.font.setWeight(weight > 0 ? static_cast<QFont::Weight>(weight) : QFont::Normal);
  result.font.setItalic(italic);

  // The base units come from hinted advances, rounded up to whole pixels, as
  // the system measures its fonts.
  QFont hinted = result.font;
  hinted.setHintingPreference(QFont::PreferFullHinting);
  hinted.setStyleStrategy(QFont::PreferAntialias);
  const QFontMetrics metrics(hinted);
  // Text is drawn the way the system draws it: from the font's own bitmap
  // strike where it has one for this size (crisp, and as wide as the design
  // says); otherwise from smooth outlines at their design advances. Hinted
  // outlines would round every advance up and widen a line by a tenth.
  if (has_bitmap_strike(result.font, pixel_size)) {
    result.font.setHintingPreference(QFont::PreferFullHinting);
    result.font.setStyleStrategy(QFont::NoAntialias);
  } else {
    result.font.setHintingPreference(QFont::PreferNoHinting);
    result.font.setStyleStrategy(QFont::PreferAntialias);
  }

  const int letters = metrics.horizontalAdvance(
      QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
  result.base_x = (letters / 26 + 1) / 2;
  int ascent = 0, descent = 0;
  if (!windows_metrics(result.font, pixel_size, ascent, descent)) {
    ascent = metrics.ascent();
    descent = metrics.descent();
  }
  result.ascent = ascent;
  result.base_y = ascent + descent;
  if (result.base_x <= 0) {
    result.base_x = 1;
  }
  if (result.scale != 1.0) {
    // Drawn at the device size: the logical size may fall between pixels.
    const QScreen *screen = QGuiApplication::primaryScreen();
    const qreal logical_dpi = screen ? screen->logicalDotsPerInchY() : kDefaultDpi;
    result.font.setPointSizeF(pixel_size / result.scale * 72.0 / logical_dpi);
  }
  return result;
}

TextMetrics text_metrics(const QFont &font) {
  TextMetrics metrics;
  int descent = 0;
  if (!windows_metrics(font, QFontInfo(font).pixelSize(), metrics.ascent, descent)) {
    const QFontMetrics measured(font);
    metrics.ascent = measured.ascent();
    descent = measured.descent();
  }
  metrics.height = metrics.ascent + descent;
  return metrics;
}

QRect dialog_units_to_device_pixels(int x, int y, int cx, int cy, const DialogFont &font) {
  return QRect(mul_div(x, font.base_x, 4), mul_div(y, font.base_y, 8), mul_div(cx, font.base_x, 4),
               mul_div(cy, font.base_y, 8));
}

QRect dialog_units_to_pixels(int x, int y, int cx, int cy, const DialogFont &font) {
  const QRect device = dialog_units_to_device_pixels(x, y, cx, cy, font);
  if (font.scale == 1.0) {
    return device;
  }
  return QRect(to_logical(device.x(), font.scale), to_logical(device.y(), font.scale),
               to_logical(device.width(), font.scale), to_logical(device.height(), font.scale));
}
