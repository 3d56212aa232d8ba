#pragma once

// The envelope a student captured, taken out of a scope's file: which
// channel is C1's level (pin 6) and which the gate, their points with a
// time each, and what the scope could tell apart. Refused, in French, when
// no channel is an envelope this circuit can make: clipped at the top of
// the screen, AC-coupled (a sound card), without a time base.

#include <cstddef>
#include <string>
#include <vector>

#include "capture/capture.h"

namespace diagnosis {

// Which channel is which: a name as the file gives it ("CH1") or a number
// from 1; empty: found from the shapes (the gate is the channel of two
// levels, the envelope the other).
struct ChannelChoice {
  std::string envelope;
  std::string gate;
  bool no_gate = false; // the capture holds no gate: found from the envelope's shape
};

struct EnvelopeTrace {
  std::vector<double> seconds;
  std::vector<double> volts;
  std::vector<double> gate; // empty when there is none
  std::string envelope_name;
  std::string gate_name;
  // The smallest step between two levels the file holds: the scope's
  // resolution (an 8-bit converter's 1/256 of its range), or the file's
  // rounding.
  double step;
};

capture::Result<EnvelopeTrace> envelope_trace(const capture::Capture &capture,
                                              const ChannelChoice &choice);

} // namespace diagnosis
