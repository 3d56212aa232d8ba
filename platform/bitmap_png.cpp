/*
 * Encodes a bitmap's image as PNG bytes in memory through a Qt buffer; an unknown bitmap or a
 * failed save gives an empty vector.
 */
#include "bitmap_png.h"

#include "gdi.h"

#include <QBuffer>

std::vector<std::uint8_t> png_of_bitmap(HBITMAP bitmap) {
  const QImage image = bitmap_image(bitmap);
  if (image.isNull()) {
    return {};
  }
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  if (!image.save(&buffer, "PNG")) {
    return {};
  }
  return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
}
