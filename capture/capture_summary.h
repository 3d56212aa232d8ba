#pragma once

// A capture in one French line, as the student checks that the right file
// was read: "Rigol, 2 voies, 1200 points, 1 ms par point".

#include "capture/capture.h"

#include <string>

namespace capture {

std::string capture_summary(const Capture &capture);

// A time in seconds with its prefix and three significant digits, a decimal
// comma: "1 ms", "2,5 µs", "630 ns".
std::string french_seconds(double seconds);

} // namespace capture
