#pragma once

// The attack, decay and release times and the sustain level read off a curve
// by the stages' definitions (stage_definitions.h), as a scope's cursors read
// them, the same way for the formulas' curve and a simulated one, so that the
// two can be put side by side. The key is pressed at t = 0 and released at
// `gate`.

#include <optional>
#include <vector>

#include "engine/envelope.h"

struct MeasuredStages {
  std::optional<double> attack;  // unset: the key was released first
  std::optional<double> decay;   // unset: no peak before the release
  std::optional<double> sustain; // unset: no peak before the release
  std::optional<double> release; // unset: not half-way down when the curve ends
  // What C still holds when the release is over; unset when the curve ends
  // before.
  std::optional<double> release_end_level;
};

MeasuredStages measure_stages(const std::vector<EnvelopePoint> &curve, double gate,
                              double threshold);
