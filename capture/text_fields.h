#pragma once

// The cells of a line of text and what each holds: the separator chosen from
// the line, spaces and quotes around a cell dropped, numbers read as the
// makers write them (a leading "+", padding zeros, "E-06", a decimal comma
// where the separator is not a comma), and the words that stand for a
// clipped or missing sample told apart from numbers.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace capture {

// ';', '\t' or ',' when the line holds one (in that order: a line with
// semicolons uses commas as decimal marks), else ' ' for cells separated by
// spaces.
char separator_of(std::string_view line);

// A comma is a decimal mark only where it cannot be the separator.
constexpr bool decimal_comma_with(char separator) { return separator != ','; }

// The cells of `line`, trimmed of spaces and double quotes; empty cells at
// the end of the line (the trailing comma of many scopes) are dropped. At
// most `limit` + 1 cells are given, so that too many can be told without
// making a billion.
void split_cells(std::string_view line, char separator, std::size_t limit,
                 std::vector<std::string_view> &cells);

struct Cell {
  enum class Kind { number, clipped, missing, empty, digital, text };
  Kind kind;
  double value = 0; // when a number
};

Cell read_cell(std::string_view text, bool decimal_comma);

// A number at the start of `text` ("20.0" of "20.0uS", "1.5873e+06" of
// "1.5873e+06Hz"), the rest after it; false when there is none.
bool leading_number(std::string_view text, double &value, std::string_view &rest);

// Case-insensitive ASCII comparisons, as the makers' keys come in any case.
bool same_text(std::string_view a, std::string_view b);
bool starts_with_text(std::string_view text, std::string_view prefix);
std::string_view trimmed(std::string_view text);

// The file's text as UTF-8: kept when it is UTF-8, read as Windows-1252
// (which holds Latin-1's letters) when it is not.
std::string as_utf8(std::string_view text);

// A cell quoted in a refusal: UTF-8, at most a few dozen characters.
std::string quoted(std::string_view text);

} // namespace capture
