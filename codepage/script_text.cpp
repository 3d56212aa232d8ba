#include "codepage/script_text.h"

#include "codepage/cp1252.h"

#include <algorithm>

namespace {

// UTF-16 as UTF-8; or the offset of the first unit where it stops being
// UTF-16.
std::variant<std::string, std::size_t> utf8_of_utf16(std::string_view bytes, bool big_endian) {
  const auto unit_at = [&](std::size_t at) {
    const unsigned char a = static_cast<unsigned char>(bytes[at]);
    const unsigned char b = static_cast<unsigned char>(bytes[at + 1]);
    return big_endian ? char32_t(a << 8 | b) : char32_t(b << 8 | a);
  };
  std::string utf8;
  for (std::size_t at = 0; at < bytes.size(); at += 2) {
    if (at + 1 >= bytes.size()) {
      return at;
    }
    char32_t code = unit_at(at);
    if (code >= 0xDC00 && code <= 0xDFFF) {
      return at;
    }
    if (code >= 0xD800 && code <= 0xDBFF) {
      if (at + 3 >= bytes.size() || unit_at(at + 2) < 0xDC00 || unit_at(at + 2) > 0xDFFF) {
        return at;
      }
      code = 0x10000 + ((code - 0xD800) << 10) + (unit_at(at + 2) - 0xDC00);
      at += 2;
    }
    append_utf8(utf8, code);
  }
  return utf8;
}

// Editors such as Notepad start a UTF-8 file with a byte-order mark: it is
// no part of the first line.
std::string without_utf8_mark(std::string text) {
  if (text.starts_with("\xEF\xBB\xBF")) {
    text.erase(0, 3);
  }
  return text;
}

} // namespace

std::variant<std::string, BadUtf16> script_text_utf8(std::string_view bytes) {
  for (const bool big_endian : {false, true}) {
    if (!bytes.starts_with(big_endian ? "\xFE\xFF" : "\xFF\xFE")) {
      continue;
    }
    auto text = utf8_of_utf16(bytes.substr(2), big_endian);
    if (const std::size_t *invalid = std::get_if<std::size_t>(&text)) {
      const auto before = utf8_of_utf16(bytes.substr(2, *invalid), big_endian);
      const std::string &read = std::get<std::string>(before);
      return BadUtf16{*invalid + 2, 1 + int(std::count(read.begin(), read.end(), '\n'))};
    }
    return without_utf8_mark(std::get<std::string>(std::move(text)));
  }
  return without_utf8_mark(std::string(bytes));
}
