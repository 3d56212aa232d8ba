#pragma once

// What each column of the data holds, told from the rows just above it: a
// row of labels ("X,CH1", "Time,Channel A", "in s,CH1 in V"), often a row of
// units under it ("Sequence,Volt", "(s),(mV)", "second,Volt"), or neither.

#include "capture/units.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace capture {

// A line of the header, its cells in UTF-8; `setting` when its first cell is
// a key the importer knows ("Source,CH1" is no row of labels).
struct HeaderRow {
  std::vector<std::string> cells;
  bool setting = false;
};

enum class Role {
  key,     // the Tektronix TDS's keys beside the data
  counter, // a row counter ("#"), not a time
  index,   // a sample number: time = start + index × increment (Rigol)
  time,    // seconds × factor
  channel, // a channel, in its unit × factor
  digital, // a logic channel written in hexadecimal: not read
};

struct Column {
  Role role = Role::key;
  std::string name;         // a channel's, from its label; may be empty
  std::string file_unit;    // as written; empty when nothing says
  std::optional<Unit> unit; // what it means, when known
};

struct Columns {
  std::vector<Column> columns; // one per cell of a data row
  // For a sample index, from the labels' "Start" and "Increment" cells.
  std::optional<double> start;
  std::optional<double> increment;
};

// `recent`: the last rows of the header, the nearest last; `first_row`: the
// cells of the first data row; `first_column`: where the data begins in a
// row (3 beside the Tektronix TDS's keys, which a time always follows, else
// 0); `interval_known`: the header gives the interval, so that a file
// without labels holds only channels.
Columns column_roles(const std::vector<HeaderRow> &recent,
                     const std::vector<std::string_view> &first_row, std::size_t first_column,
                     bool decimal_comma, bool interval_known);

} // namespace capture
