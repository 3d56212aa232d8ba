#pragma once

// Numbers written the French way for people to read: a comma as decimal
// mark, an SI prefix, a real minus sign. UTF-8 text.

#include <string>

// "1,6 kΩ", "36,41 kΩ", "820 Ω", "10 MΩ": at most `digits` significant
// digits, no trailing zeros.
std::string format_ohms(double ohms, int digits = 4);

// "−0,4 %", "+2,5 %", "0 %": one decimal.
std::string format_percent(double percent);

// A plain decimal with a comma, at most `digits` significant digits:
// "0,503", "12,5", "−3".
std::string format_decimal(double value, int digits = 3);

// "0,503 s", "120 ms"; "5,5 V"; "10 µF", "100 nF".
std::string format_seconds(double seconds, int digits = 3);
std::string format_volts(double volts, int digits = 3);
std::string format_farads(double farads, int digits = 3);
