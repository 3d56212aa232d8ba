#pragma once

// The pieces the dialogs' text tables are made of: padded rows for a
// fixed-pitch face, and the numbers written as the tables write them.
// UTF-8, lines ended by "\r\n".

#include "engine/build_ranges.h"

#include <string>
#include <string_view>
#include <vector>

inline constexpr const char *kReportEnd = "\r\n";

// One row of a table: each cell padded to its column's width.
std::string report_row(const std::vector<std::string> &cells,
                       const std::vector<std::size_t> &widths);

std::string upper_name(std::string_view name); // "r2" → "R2"
std::string stage_label(Stage stage);          // "Attack"
std::string range_text(Stage stage, Range range);
std::string share_text(double share);   // 0.0107 → "1,07 %"
std::string plain_number(double value); // for CSV: "%.6g"
