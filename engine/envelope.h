#pragma once

// The envelope voltage over time for one gate (a key held for a while), at
// the potentiometers' minimum and maximum settings. The model the
// generation's formulas come from: the attack charges C towards Vcc until the
// 555's 2/3 Vcc threshold, the decay falls towards the sustain level, the
// sustain holds while the gate lasts, and the release falls towards 0 V once
// it ends, each stage with the time constant of its resistors and C.

#include <vector>

#include "engine/build_ranges.h"

struct EnvelopePoint {
  double seconds;
  double volts;
};

struct EnvelopeCurve {
  std::vector<EnvelopePoint> points;
  double attack_end; // when the threshold is reached (or the gate ended first)
  double release_start;
};

struct Envelope {
  double gate;     // seconds
  double duration; // the time both curves cover
  double vcc;
  double threshold;     // 2/3 Vcc
  double trigger;       // 1/3 Vcc
  EnvelopeCurve at_min; // every potentiometer at zero, sustain at the R4 Min mark
  EnvelopeCurve at_max; // every potentiometer at full travel, sustain at the R4 Max mark
};

// A gate long enough to see the sustain of the slower curve.
double default_gate(const BuildValues &build);

// Enough points for a smooth curve 1000 pixels wide.
inline constexpr int kEnvelopeSamples = 2001;

Envelope envelope(const BuildValues &build, double gate);

// One setting's voltage at the given instants, for a key held `gate`
// seconds: the curves of builds that differ, read at the same instants.
std::vector<double> volts_at(const BuildValues &build, bool at_max, double gate,
                             const std::vector<double> &seconds);
