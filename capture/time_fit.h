#pragma once

// The time base of a time column: evenly spaced points become a start and an
// interval, and their times are let go; only times that rise unevenly are
// kept point by point.

#include "capture/capture.h"

#include <optional>
#include <vector>

namespace capture {

// Nothing when the times do not rise from the first to the last, or run
// backwards on the way without being evenly spaced: the caller then rebuilds
// them from the header's interval, or refuses.
std::optional<TimeBase> fit_time_base(std::vector<double> times);

} // namespace capture
