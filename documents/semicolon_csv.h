#pragma once

// The program's CSV (RFC 4180: commas between fields, a point as decimal
// mark) as French spreadsheets open it in columns: semicolons between fields,
// a comma as decimal mark in the numbers, and a UTF-8 byte-order mark, without
// which a spreadsheet reads the accents as another code page.

#include <string>
#include <string_view>

std::string semicolon_csv(std::string_view comma_csv);
