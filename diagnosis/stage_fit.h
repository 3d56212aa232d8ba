#pragma once

// A captured envelope fitted, stage by stage, with the circuit's own model
// of the build in use (the formulas' 555, or a real bipolar or CMOS 555 with
// real diodes, as the realistic formulas follow them): the resistance each
// stage's path shows with the design's C, the sustain divider's tap, and
// from them the stages' figures by their definitions, as a scope's cursors
// would read them, each with its uncertainty (the fit's, the scope's steps
// and its sampling).
//
// The attack and the decay are fitted together: the peak is where the
// rising curve of the one meets the falling curve of the other, which the
// points near the top, rounded by the scope's noise, cannot say alone.

#include "diagnosis/envelope_trace.h"
#include "diagnosis/stage_cuts.h"
#include "engine/build_ranges.h"
#include "engine/timer_models.h"

namespace diagnosis {

struct Measured {
  double value;
  double uncertainty; // one standard deviation
};

struct FittedStages {
  StageCuts cuts;
  const TimerModel *model;
  // The paths, with the design's C: a C off by some factor shows as every
  // resistance off by it.
  Measured attack_ohms;  // R7 and what R6 gives
  Measured decay_ohms;   // R2, what R1 gives, and the divider's Thevenin resistance
  Measured tap_volts;    // the divider's Thevenin source
  Measured release_ohms; // R9 and what R8 gives
  // The stages' figures (engine/stage_definitions.h).
  Measured attack;  // seconds, gate's rise to the peak
  Measured decay;   // seconds
  Measured sustain; // volts at the gate's fall
  Measured release; // seconds
  double peak;      // volts: the 555's threshold as this chip has it
  double gate_on, peak_time, gate_off;
  double residual_volts; // the points' spread about the fitted curve
};

// The design's supply, diode drop (for the formulas' D2) and C go into the
// model; its resistors do not (they are what is fitted).
capture::Result<FittedStages> fit_stages(const EnvelopeTrace &trace, const BuildValues &design,
                                         const TimerModel &model);

// C's level at a time on the fitted curve, for drawing it over the capture.
double fitted_volts(const FittedStages &fit, const BuildValues &design, double seconds);

} // namespace diagnosis
