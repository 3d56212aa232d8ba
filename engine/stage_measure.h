#pragma once

// The attack, decay and release times and the sustain level read off a curve,
// the same way for the formulas' curve and a simulated one, so that the two
// can be put side by side. The key is pressed at t = 0 and released at `gate`.
//
// Attack: until the curve reaches the threshold. Decay: from there until it
// is within e^-5 of its step to the sustain (5 time constants, as the
// formulas count it). Sustain: the level the curve settles to while the key
// is held. Release: from the key's release until it is within e^-5 of its
// step to the floor, the level it settles to afterwards.

#include <optional>
#include <vector>

#include "engine/envelope.h"

struct MeasuredStages {
  std::optional<double> attack; // unset: the key was released first
  std::optional<double> decay;  // unset: no settled sustain before the release
  std::optional<double> sustain;
  std::optional<double> release;
  double floor = 0; // where the release settles
};

MeasuredStages measure_stages(const std::vector<EnvelopePoint> &curve, double gate,
                              double threshold);
