/*
 * Converts text between UTF-8, UTF-16 and Windows-1252 with the system's conversion calls. Each
 * conversion makes two calls: one to measure the result, one to write into a string of that
 * length. Windows-1252 text is reached through UTF-16.
 */
#include "shell/wide_text.h"

namespace {
// The program's 8-bit texts are Windows-1252, the code page of a French system.
constexpr UINT kWindows1252 = 1252;
} // namespace

std::wstring widen(std::string_view utf8) {
  if (utf8.empty()) {
    return {};
  }
  // With a null buffer, the call returns the length needed. A failure returns 0 and leaves the
  // result empty.
  const int length = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), nullptr, 0);
  std::wstring wide(std::size_t(std::max(length, 0)), L'\0');
  if (length > 0) {
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), wide.data(), length);
  }
  return wide;
}

namespace {
std::string narrow(UINT code_page, std::wstring_view wide) {
  if (wide.empty()) {
    return {};
  }
  const int length = WideCharToMultiByte(code_page, 0, wide.data(), int(wide.size()), nullptr, 0,
                                         nullptr, nullptr);
  std::string text(std::size_t(std::max(length, 0)), '\0');
  if (length > 0) {
    WideCharToMultiByte(code_page, 0, wide.data(), int(wide.size()), text.data(), length, nullptr,
                        nullptr);
  }
  return text;
}
} // namespace

std::string utf8_of(std::wstring_view wide) { return narrow(CP_UTF8, wide); }

std::string ansi_of(std::string_view utf8) { return narrow(kWindows1252, widen(utf8)); }
