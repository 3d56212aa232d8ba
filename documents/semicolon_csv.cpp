#include "documents/semicolon_csv.h"

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// "-1.5e-06", "42", "0.25": a number as the program writes it in a CSV.
bool is_number(std::string_view field) {
  std::size_t i = 0;
  const auto digits = [&] {
    const std::size_t start = i;
    while (i < field.size() && is_digit(field[i])) {
      ++i;
    }
    return i > start;
  };
  if (i < field.size() && (field[i] == '-' || field[i] == '+')) {
    ++i;
  }
  bool any = digits();
  if (i < field.size() && field[i] == '.') {
    ++i;
    any = digits() || any;
  }
  if (!any) {
    return false;
  }
  if (i < field.size() && (field[i] == 'e' || field[i] == 'E')) {
    ++i;
    if (i < field.size() && (field[i] == '-' || field[i] == '+')) {
      ++i;
    }
    if (!digits()) {
      return false;
    }
  }
  return i == field.size();
}

// One unquoted field as the semicolon dialect writes it.
std::string converted(std::string_view field) {
  std::string text(field);
  if (is_number(field)) {
    for (char &c : text) {
      if (c == '.') {
        c = ',';
      }
    }
    return text;
  }
  if (text.find(';') == std::string::npos && text.find(',') == std::string::npos) {
    return text;
  }
  std::string quoted = "\"";
  for (const char c : text) {
    quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
  }
  return quoted + "\"";
}

} // namespace

std::string semicolon_csv(std::string_view comma_csv) {
  std::string out(kByteOrderMark);
  std::size_t i = 0;
  while (i < comma_csv.size()) {
    // One field: quoted (kept as it is, quotes and all) or plain.
    if (comma_csv[i] == '"') {
      const std::size_t start = i++;
      while (i < comma_csv.size()) {
        if (comma_csv[i] == '"' && i + 1 < comma_csv.size() && comma_csv[i + 1] == '"') {
          i += 2;
        } else if (comma_csv[i] == '"') {
          ++i;
          break;
        } else {
          ++i;
        }
      }
      out += comma_csv.substr(start, i - start);
    } else {
      const std::size_t start = i;
      while (i < comma_csv.size() && comma_csv[i] != ',' && comma_csv[i] != '\r' &&
             comma_csv[i] != '\n') {
        ++i;
      }
      out += converted(comma_csv.substr(start, i - start));
    }
    // What ends it: a separator, a line's end, or the text's.
    if (i < comma_csv.size() && comma_csv[i] == ',') {
      out += ';';
      ++i;
    }
    while (i < comma_csv.size() && (comma_csv[i] == '\r' || comma_csv[i] == '\n')) {
      out += comma_csv[i++];
    }
  }
  return out;
}
