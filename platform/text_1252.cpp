#include "text_1252.h"

#include "codepage/cp1252.h"

#include <QList>

QString from_1252(const QByteArray &text) {
  QString unicode;
  unicode.reserve(text.size());
  // Every Windows-1252 character lies in the Basic Multilingual Plane.
  for (const char byte : text) {
    unicode += QChar(char16_t(cp1252::code_point_of(static_cast<unsigned char>(byte))));
  }
  return unicode;
}

QString from_1252(const char *text) { return from_1252(QByteArray(text ? text : "")); }

QByteArray to_1252(const QString &text) {
  QByteArray bytes;
  bytes.reserve(text.size());
  // A surrogate pair is one character, hence one "?"; a lone surrogate reads
  // as U+FFFD, which has no byte either.
  for (const uint code_point : text.toUcs4()) {
    const int byte = cp1252::byte_of(char32_t(code_point));
    bytes += byte < 0 ? '?' : char(byte);
  }
  return bytes;
}
