#include "capture/column_roles.h"

#include "capture/text_fields.h"

namespace capture {

namespace {

// A row of units: each data column's cell names a unit, or the sample index.
bool is_units_row(const HeaderRow &row, std::size_t first_column, std::size_t width) {
  if (row.setting || row.cells.size() < width) {
    return false;
  }
  for (std::size_t i = first_column; i < width; ++i) {
    if (!unit_of(row.cells[i]) && !same_text(row.cells[i], "Sequence")) {
      return false;
    }
  }
  return true;
}

bool is_labels_row(const HeaderRow &row, std::size_t width) {
  return !row.setting && row.cells.size() >= width;
}

// The words that name a time column without a unit.
constexpr std::string_view kTimeWords[] = {"time", "temps", "x-axis", "t", "second", "seconds"};

bool names_time(std::string_view name) {
  for (const std::string_view word : kTimeWords) {
    if (same_text(name, word)) {
      return true;
    }
  }
  return starts_with_text(name, "time");
}

std::optional<double> number_under(const HeaderRow *labels, const HeaderRow *units,
                                   std::string_view label) {
  if (!labels || !units) {
    return std::nullopt;
  }
  for (std::size_t i = 0; i < labels->cells.size() && i < units->cells.size(); ++i) {
    double value = 0;
    std::string_view rest;
    if (same_text(labels->cells[i], label) && leading_number(units->cells[i], value, rest) &&
        rest.empty()) {
      return value;
    }
  }
  return std::nullopt;
}

} // namespace

Columns column_roles(const std::vector<HeaderRow> &recent,
                     const std::vector<std::string_view> &first_row, std::size_t first_column,
                     bool decimal_comma, bool interval_known) {
  const std::size_t width = first_row.size();
  // Units under the labels, or labels alone, or neither.
  const HeaderRow *units = nullptr;
  const HeaderRow *labels = nullptr;
  if (!recent.empty() && is_units_row(recent.back(), first_column, width)) {
    units = &recent.back();
    if (recent.size() >= 2 && is_labels_row(recent[recent.size() - 2], width) &&
        !is_units_row(recent[recent.size() - 2], first_column, width)) {
      labels = &recent[recent.size() - 2];
    }
  } else if (!recent.empty() && is_labels_row(recent.back(), width)) {
    labels = &recent.back();
  }

  Columns result;
  result.columns.resize(width);
  bool time_found = false;
  for (std::size_t i = first_column; i < width; ++i) {
    Column &column = result.columns[i];
    const Label label = labels ? split_label(labels->cells[i]) : Label{};
    column.name = label.name;
    column.file_unit = units ? bare_unit(units->cells[i]) : label.unit;
    column.unit = unit_of(column.file_unit);
    const bool leading = !time_found && i == first_column;
    if (leading && label.name == "#") {
      column.role = Role::counter;
      ++first_column; // the time, if any, is in the next column
    } else if (leading && same_text(column.file_unit, "Sequence")) {
      column.role = Role::index;
      time_found = true;
    } else if (leading &&
               ((column.unit && column.unit->base == "s") || names_time(label.name) ||
                (!labels && !units && width - i >= 2 && (first_column > 0 || !interval_known)))) {
      column.role = Role::time;
      time_found = true;
    } else if (read_cell(first_row[i], decimal_comma).kind == Cell::Kind::digital) {
      column.role = Role::digital;
    } else {
      column.role = Role::channel;
    }
  }
  result.start = number_under(labels, units, "Start");
  result.increment = number_under(labels, units, "Increment");
  return result;
}

} // namespace capture
