#pragma once

// Two files of one capture made one: the families that save one channel per
// file (Keysight's ASCII XY, the Tektronix TDS, LeCroy, Rohde & Schwarz)
// give the envelope and the gate in two files, which share their time base
// when they were taken together.

#include "capture/capture.h"

namespace capture {

// The channels of `first` then of `second`, when both have as many points
// on the same times; else the French sentence that says how they differ.
Result<Capture> join_captures(Capture first, Capture second);

} // namespace capture
