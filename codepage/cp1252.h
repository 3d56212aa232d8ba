#pragma once

// Windows-1252, the 8-bit text of the program's fields and messages, and its
// conversions to and from UTF-8.
//
// Every byte has a character: 0x80-0x9F hold the Windows-1252 punctuation and
// letters, and the five bytes that Windows-1252 leaves undefined (0x81, 0x8D,
// 0x8F, 0x90, 0x9D) stand for the C1 control characters of the same number,
// as Windows itself and web browsers map them. Decoding therefore never fails
// and every byte string survives a round trip through UTF-8.

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace cp1252 {

inline constexpr std::array<char32_t, 32> kBytes80To9F = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

constexpr char32_t code_point_of(unsigned char byte) {
  if (byte >= 0x80 && byte <= 0x9F) {
    return kBytes80To9F[byte - 0x80];
  }
  return byte;
}

// The byte of a Unicode code point, or -1 when Windows-1252 has none.
constexpr int byte_of(char32_t code_point) {
  if (code_point < 0x80 || (code_point >= 0xA0 && code_point <= 0xFF)) {
    return static_cast<int>(code_point);
  }
  for (std::size_t i = 0; i < kBytes80To9F.size(); ++i) {
    if (kBytes80To9F[i] == code_point) {
      return static_cast<int>(0x80 + i);
    }
  }
  return -1;
}

// One code point decoded from strict UTF-8 (no overlong forms, surrogates or
// values above U+10FFFF); length 0 when the bytes at that place are malformed
// or the text ends before it.
struct Utf8Char {
  char32_t code_point;
  std::size_t length;
};

constexpr Utf8Char decode_utf8(std::string_view text, std::size_t at) {
  constexpr Utf8Char malformed{0, 0};
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  if (at >= text.size()) {
    return malformed;
  }
  const unsigned char lead = byte(at);
  std::size_t length = 0;
  char32_t code_point = 0;
  char32_t smallest = 0;
  if (lead < 0x80) {
    return {lead, 1};
  } else if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2, code_point = lead & 0x1F, smallest = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3, code_point = lead & 0x0F, smallest = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, code_point = lead & 0x07, smallest = 0x10000;
  } else {
    return malformed;
  }
  if (text.size() - at < length) {
    return malformed;
  }
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(at + i) & 0xC0) != 0x80) {
      return malformed;
    }
    code_point = (code_point << 6) | (byte(at + i) & 0x3F);
  }
  if (code_point < smallest || code_point > 0x10FFFF ||
      (code_point >= 0xD800 && code_point <= 0xDFFF)) {
    return malformed;
  }
  return {code_point, length};
}

// A French text of the program, written in UTF-8 in the source and stored as
// Windows-1252; a character that Windows-1252 lacks stops the build.
template <std::size_t N> struct Literal {
  char text[N]{};

  consteval Literal(const char (&utf8)[N]) {
    const std::string_view source(utf8, N - 1);
    std::size_t out = 0;
    for (std::size_t at = 0; at < source.size();) {
      const Utf8Char next = decode_utf8(source, at);
      if (next.length == 0 || byte_of(next.code_point) < 0) {
        throw "text not representable in Windows-1252";
      }
      text[out++] = static_cast<char>(byte_of(next.code_point));
      at += next.length;
    }
  }
};

} // namespace cp1252

// "Générer !!!"_cp1252 is the Windows-1252 text of the program's message.
template <cp1252::Literal literal> constexpr const char *operator""_cp1252() {
  return literal.text;
}

std::string cp1252_to_utf8(std::string_view cp1252_text);

// Appends a code point (up to U+10FFFF, no surrogate) in UTF-8.
void append_utf8(std::string &utf8, char32_t code_point);

// The outcome of converting UTF-8 text to Windows-1252: the text, or where
// and why it failed (the offset is of the offending byte in the UTF-8 input).
struct Cp1252Conversion {
  enum class Error { none, invalid_utf8, not_in_cp1252 };
  std::string text;
  Error error = Error::none;
  std::size_t offset = 0;
  char32_t code_point = 0; // the character that Windows-1252 lacks
};

Cp1252Conversion utf8_to_cp1252(std::string_view utf8_text);

// The offset of the first byte that is not strict UTF-8, or npos.
std::size_t invalid_utf8_offset(std::string_view text);

// How much of a text written in pieces can go out now: all of it but a
// character cut at its end, whose last bytes are still to come (a console
// shows each write on its own, and half a character as garbage).
std::size_t whole_characters_length(std::string_view utf8_text);
