#include "capture/text_fields.h"

#include "codepage/cp1252.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>

namespace capture {

char separator_of(std::string_view line) {
  for (const char separator : {';', '\t', ','}) {
    if (line.find(separator) != std::string_view::npos) {
      return separator;
    }
  }
  return ' ';
}

std::string_view trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) {
    return {};
  }
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

namespace {

std::string_view unquoted(std::string_view text) {
  text = trimmed(text);
  if (text.size() >= 2 && text.front() == '"' && text.back() == '"') {
    text = trimmed(text.substr(1, text.size() - 2));
  }
  return text;
}

char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// The words that stand for a sample the scope could not give, with or
// without a sign: over range is clipped, not a number.
constexpr std::array<std::string_view, 3> kClippedWords = {"inf", "infinity", "1.#inf"};
constexpr std::array<std::string_view, 3> kMissingWords = {"nan", "1.#ind", "1.#qnan"};

template <std::size_t N>
bool is_one_of(std::string_view word, const std::array<std::string_view, N> &words) {
  for (const std::string_view candidate : words) {
    if (same_text(word, candidate)) {
      return true;
    }
  }
  return false;
}

bool is_hex(std::string_view text) {
  if (text.size() < 3 || text[0] != '0' || lower(text[1]) != 'x') {
    return false;
  }
  for (const char c : text.substr(2)) {
    if (!std::isxdigit(static_cast<unsigned char>(c))) {
      return false;
    }
  }
  return true;
}

} // namespace

void split_cells(std::string_view line, char separator, std::size_t limit,
                 std::vector<std::string_view> &cells) {
  cells.clear();
  if (separator == ' ') {
    std::size_t at = 0;
    while (cells.size() <= limit) {
      at = line.find_first_not_of(" \t", at);
      if (at == std::string_view::npos) {
        break;
      }
      const std::size_t end = std::min(line.find_first_of(" \t", at), line.size());
      cells.push_back(unquoted(line.substr(at, end - at)));
      at = end;
    }
  } else {
    std::size_t at = 0;
    while (cells.size() <= limit) {
      const std::size_t end = std::min(line.find(separator, at), line.size());
      cells.push_back(unquoted(line.substr(at, end - at)));
      if (end == line.size()) {
        break;
      }
      at = end + 1;
    }
  }
  while (!cells.empty() && cells.back().empty()) {
    cells.pop_back();
  }
}

bool same_text(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) {
    return false;
  }
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (lower(a[i]) != lower(b[i])) {
      return false;
    }
  }
  return true;
}

bool starts_with_text(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && same_text(text.substr(0, prefix.size()), prefix);
}

bool leading_number(std::string_view text, double &value, std::string_view &rest) {
  text = trimmed(text);
  if (!text.empty() && text.front() == '+') {
    text.remove_prefix(1);
  }
  // from_chars also reads "inf" and "nan", which are not numbers here.
  if (text.empty() || !(std::isdigit(static_cast<unsigned char>(text.front())) ||
                        text.front() == '-' || text.front() == '.')) {
    return false;
  }
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || !std::isfinite(value)) {
    return false;
  }
  rest = trimmed(text.substr(static_cast<std::size_t>(end - text.data())));
  return true;
}

Cell read_cell(std::string_view text, bool decimal_comma) {
  if (text.empty()) {
    return {Cell::Kind::empty};
  }
  std::string_view word = text;
  if (word.front() == '+' || word.front() == '-') {
    word.remove_prefix(1);
  }
  if (is_one_of(word, kClippedWords)) {
    return {Cell::Kind::clipped};
  }
  if (is_one_of(word, kMissingWords)) {
    return {Cell::Kind::missing};
  }
  if (is_hex(text)) {
    return {Cell::Kind::digital};
  }
  // A number is short; the copy turns a decimal comma into from_chars' point.
  std::array<char, 64> copy{};
  if (text.size() > copy.size()) {
    return {Cell::Kind::text};
  }
  for (std::size_t i = 0; i < text.size(); ++i) {
    copy[i] = decimal_comma && text[i] == ',' ? '.' : text[i];
  }
  double value = 0;
  std::string_view rest;
  if (!leading_number({copy.data(), text.size()}, value, rest) || !rest.empty()) {
    return {Cell::Kind::text};
  }
  return {Cell::Kind::number, value};
}

std::string as_utf8(std::string_view text) {
  if (invalid_utf8_offset(text) == std::string_view::npos) {
    return std::string(text);
  }
  return cp1252_to_utf8(text);
}

std::string quoted(std::string_view text) {
  constexpr std::size_t kShown = 40;
  std::string shown = as_utf8(text);
  if (shown.size() > kShown) {
    std::size_t cut = kShown;
    while (cut > 0 && (static_cast<unsigned char>(shown[cut]) & 0xC0) == 0x80) {
      --cut; // not inside a character
    }
    shown.resize(cut);
    shown += "…";
  }
  return "« " + shown + " »";
}

} // namespace capture
