#pragma once

// Where the stages of a captured envelope begin and end, as the stages'
// definitions cut them: the gate's rise, the peak (where C met the 555's
// threshold and the 555 turned round), the gate's fall. From the gate's
// channel when the capture has one, else from the envelope's own shape (the
// fits then move the edges to where the curve says they were).

#include <cstddef>

#include "diagnosis/envelope_trace.h"

namespace diagnosis {

struct StageCuts {
  double gate_on;      // seconds
  double gate_off;     //
  bool from_gate;      // read off a gate channel, not guessed from the shape
  std::size_t first;   // the first point of the attack (or just before it)
  std::size_t peak;    // the envelope's top
  std::size_t release; // the first point after the gate's fall
  double baseline;     // C's level before the key was pressed
  double peak_volts;   // the top, averaged over the points that make it
  double noise;        // the points' spread about a smooth curve, volts
};

capture::Result<StageCuts> stage_cuts(const EnvelopeTrace &trace);

} // namespace diagnosis
