#include "session/typed_number.h"

#include "engine/parse_value.h"

#include <cmath>
#include <string>

namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// The length of a space that may group digits at `at`: a space, a no-break
// space in Windows-1252 or in UTF-8, a narrow no-break space in UTF-8; 0 for
// anything else.
std::size_t grouping_space(std::string_view text, std::size_t at) {
  for (const std::string_view space : {" ", "\xA0", "\xC2\xA0", "\xE2\x80\xAF"}) {
    if (text.substr(at, space.size()) == space) {
      return space.size();
    }
  }
  return 0;
}

// Whether exactly three digits stand at `at`, and no fourth after them.
bool group_of_three(std::string_view text, std::size_t at) {
  if (at + 3 > text.size()) {
    return false;
  }
  for (std::size_t i = at; i < at + 3; ++i) {
    if (!is_digit(text[i])) {
      return false;
    }
  }
  return at + 3 == text.size() || !is_digit(text[at + 3]);
}

} // namespace

std::optional<double> typed_number(std::string_view text) {
  // A space inside the number is one between groups of three digits, or
  // the text is not one number.
  std::string plain;
  bool after_digit = false, in_fraction = false;
  for (std::size_t at = 0; at < text.size();) {
    if (const std::size_t space = grouping_space(text, at)) {
      // Between groups of three digits it goes; elsewhere it is a space.
      if (!(after_digit && !in_fraction && group_of_three(text, at + space))) {
        plain += ' ';
      }
      at += space;
      after_digit = false;
      continue;
    }
    const char c = text[at++];
    in_fraction |= c == ',' || c == '.';
    after_digit = is_digit(c);
    plain += c;
  }
  if (!reads_as_one_value(plain.c_str())) {
    return std::nullopt;
  }
  const double value = static_cast<double>(parse_value(plain.c_str()));
  if (!std::isfinite(value)) {
    return std::nullopt;
  }
  return value;
}
