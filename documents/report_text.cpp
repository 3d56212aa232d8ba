#include "documents/report_text.h"

#include "wording/engineering_text.h"

#include <cstdio>

namespace {

// Width as the eye counts it: one column per character, not per byte.
std::size_t columns(const std::string &utf8) {
  std::size_t count = 0;
  for (unsigned char byte : utf8) {
    if ((byte & 0xC0) != 0x80) {
      ++count;
    }
  }
  return count;
}

std::string pad(const std::string &text, std::size_t width) {
  const std::size_t used = columns(text);
  return used >= width ? text + " " : text + std::string(width - used, ' ');
}

std::string stage_value(Stage stage, double value) {
  return stage == Stage::sustain ? format_volts(value) : format_seconds(value);
}

} // namespace

std::string report_row(const std::vector<std::string> &cells,
                       const std::vector<std::size_t> &widths) {
  std::string line;
  for (std::size_t i = 0; i < cells.size(); ++i) {
    line += i + 1 < cells.size() ? pad(cells[i], widths[i]) : cells[i];
  }
  return line + kReportEnd;
}

std::string upper_name(std::string_view name) {
  std::string upper(name);
  for (char &c : upper) {
    if (c >= 'a' && c <= 'z') {
      c = char(c - 'a' + 'A');
    }
  }
  return upper;
}

std::string stage_label(Stage stage) { return std::string(kStageNames[int(stage)].label); }

std::string range_text(Stage stage, Range range) {
  return stage_value(stage, range.min) + " … " + stage_value(stage, range.max);
}

std::string share_text(double share) { return format_decimal(share * 100, 3) + " %"; }

std::string plain_number(double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%.6g", value);
  return text;
}
