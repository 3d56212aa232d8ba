#pragma once

// A capture saved as text, whatever its maker: the lines are read one at a
// time, the data found where a run of rows of numbers with one column count
// starts, the labels and settings taken from the lines above it (or, for
// the Tektronix TDS, from the keys beside it), and the time from a time
// column, a sample index with its start and increment, or the header's
// sample interval or rate, in that order.

#include "capture/capture.h"

#include <istream>
#include <string_view>

namespace capture {

// `already_read`: the first bytes, taken from the stream to tell text from a
// zip.
Result<Capture> read_text_capture(std::istream &in, std::string_view already_read = {});

} // namespace capture
