#pragma once

#include <string>

// The text a computed resistance is shown as: the value plus 0.5, truncated
// toward zero, in plain decimal ("-393", "40000000000"); "0" for a zero of
// either sign; "inf", "-inf" or "nan" for what is not a number.
//
// The text always stays within the 98 characters that a later reading of the
// field looks at. The few integers too long for that (above about 1e97) are
// written in the program's own engineering notation: their 19 leading digits,
// then zeros and "M" multipliers ("4000000000000000000000MMMMMM..."), which a
// reading converts back to the same double.
std::string display_round(double value);
