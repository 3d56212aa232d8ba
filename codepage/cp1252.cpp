#include "codepage/cp1252.h"

void append_utf8(std::string &utf8, char32_t code_point) {
  if (code_point < 0x80) {
    utf8 += static_cast<char>(code_point);
  } else if (code_point < 0x800) {
    utf8 += static_cast<char>(0xC0 | (code_point >> 6));
    utf8 += static_cast<char>(0x80 | (code_point & 0x3F));
  } else if (code_point < 0x10000) {
    utf8 += static_cast<char>(0xE0 | (code_point >> 12));
    utf8 += static_cast<char>(0x80 | ((code_point >> 6) & 0x3F));
    utf8 += static_cast<char>(0x80 | (code_point & 0x3F));
  } else {
    utf8 += static_cast<char>(0xF0 | (code_point >> 18));
    utf8 += static_cast<char>(0x80 | ((code_point >> 12) & 0x3F));
    utf8 += static_cast<char>(0x80 | ((code_point >> 6) & 0x3F));
    utf8 += static_cast<char>(0x80 | (code_point & 0x3F));
  }
}

std::string cp1252_to_utf8(std::string_view cp1252_text) {
  std::string utf8;
  utf8.reserve(cp1252_text.size());
  for (const char c : cp1252_text) {
    append_utf8(utf8, cp1252::code_point_of(static_cast<unsigned char>(c)));
  }
  return utf8;
}

Cp1252Conversion utf8_to_cp1252(std::string_view utf8_text) {
  Cp1252Conversion result;
  result.text.reserve(utf8_text.size());
  for (std::size_t at = 0; at < utf8_text.size();) {
    const cp1252::Utf8Char next = cp1252::decode_utf8(utf8_text, at);
    if (next.length == 0) {
      result.error = Cp1252Conversion::Error::invalid_utf8;
      result.offset = at;
      return result;
    }
    const int byte = cp1252::byte_of(next.code_point);
    if (byte < 0) {
      result.error = Cp1252Conversion::Error::not_in_cp1252;
      result.offset = at;
      result.code_point = next.code_point;
      return result;
    }
    result.text += static_cast<char>(byte);
    at += next.length;
  }
  return result;
}

std::size_t whole_characters_length(std::string_view text) {
  // The last lead byte within a character's length of the end.
  for (std::size_t back = 1; back <= 4 && back <= text.size(); ++back) {
    const unsigned char byte = static_cast<unsigned char>(text[text.size() - back]);
    if ((byte & 0xC0) == 0x80) {
      continue; // a continuation byte
    }
    const std::size_t length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
    return length > back ? text.size() - back : text.size();
  }
  return text.size();
}

std::size_t invalid_utf8_offset(std::string_view text) {
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t length = cp1252::decode_utf8(text, at).length;
    if (length == 0) {
      return at;
    }
    at += length;
  }
  return std::string_view::npos;
}
