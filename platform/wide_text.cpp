// The conversions between 8-bit and wide text: UTF-8, and the program's
// Windows-1252 for the other code pages.

#include "text_1252.h"
#include "win32_ui.h"

#include <algorithm>
#include <string>

namespace {

QString decode(UINT code_page, LPCSTR text, int length) {
  const QByteArray bytes = length < 0 ? QByteArray(text) : QByteArray(text, length);
  return code_page == CP_UTF8 ? QString::fromUtf8(bytes) : from_1252(bytes);
}

QByteArray encode(UINT code_page, const QString &text) {
  return code_page == CP_UTF8 ? text.toUtf8() : to_1252(text);
}

} // namespace

int MultiByteToWideChar(UINT code_page, DWORD, LPCSTR text, int length, LPWSTR wide,
                        int wide_size) {
  if (!text || length < -1 || wide_size < 0) {
    return 0;
  }
  std::wstring converted = decode(code_page, text, length).toStdWString();
  if (length < 0) {
    converted.push_back(L'\0'); // the ending zero counts when the text had one
  }
  if (wide_size == 0) {
    return int(converted.size());
  }
  if (!wide || int(converted.size()) > wide_size) {
    return 0;
  }
  std::copy(converted.begin(), converted.end(), wide);
  return int(converted.size());
}

int WideCharToMultiByte(UINT code_page, DWORD, LPCWSTR wide, int length, LPSTR text, int size,
                        LPCSTR, BOOL *used_default) {
  if (!wide || length < -1 || size < 0) {
    return 0;
  }
  const QString source =
      length < 0 ? QString::fromWCharArray(wide) : QString::fromWCharArray(wide, length);
  QByteArray converted = encode(code_page, source);
  if (used_default) {
    *used_default = FALSE;
  }
  if (length < 0) {
    converted.append('\0');
  }
  if (size == 0) {
    return int(converted.size());
  }
  if (!text || converted.size() > size) {
    return 0;
  }
  std::copy(converted.begin(), converted.end(), text);
  return int(converted.size());
}
