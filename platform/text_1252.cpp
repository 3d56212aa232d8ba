#include "text_1252.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace {
constexpr const char *kCodePage = "windows-1252";
}

QString from_1252(const QByteArray &text) {
  QStringDecoder decoder(kCodePage);
  if (!decoder.isValid()) // without the ICU codec: the Latin-1 part is still right
    return QString::fromLatin1(text);
  return decoder.decode(text);
}

QString from_1252(const char *text) { return from_1252(QByteArray(text ? text : "")); }

QByteArray to_1252(const QString &text) {
  QByteArray bytes;
  bytes.reserve(text.size());
  // One code point at a time, so that an unmappable one is replaced by exactly
  // one "?" (the codec's own substitute would be the control byte 0x1A).
  for (qsizetype i = 0; i < text.size();) {
    const qsizetype length = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
    QStringEncoder encoder(kCodePage);
    const QByteArray one = encoder.isValid() ? encoder.encode(text.mid(i, length)) : QByteArray();
    if (encoder.isValid() && !encoder.hasError() && one.size() == 1)
      bytes += one;
    else if (!encoder.isValid() && length == 1 && text.at(i).unicode() < 0x100)
      bytes += char(text.at(i).unicode());
    else
      bytes += '?';
    i += length;
  }
  return bytes;
}
