#pragma once

// Which curve the voices' amplifiers follow, and one voice's envelope from it:
// the formulas' (what the envelope plot draws), or the circuit's with a 555
// model (what "Simuler" draws dashed over it), each step by step as the gate
// comes and goes; or a build's envelope as a scope recorded it.

#include <memory>
#include <variant>

#include "engine/circuit_follower.h"
#include "engine/envelope_follower.h"
#include "engine/timer_models.h"
#include "synth/recorded_envelope.h"

namespace synth {

struct EnvelopeSource {
  BuildValues build;
  const TimerModel *model = nullptr; // none: the formulas'
  // A recording played in the place of both: the build and the 555 then
  // say nothing.
  std::shared_ptr<const RecordedEnvelope> recording = nullptr;
};

class VoiceEnvelope {
public:
  // The source with the potentiometers at a travel (see knob_travel: 0 and 1
  // are the plot's two settings), C holding `volts` to begin with.
  VoiceEnvelope(const EnvelopeSource &source, double travel, double volts = 0);

  void press();
  void release();
  void advance(double seconds);

  double volts() const;
  double threshold() const;
  bool gate() const;
  // The release has left C where it stays: for the circuit's, once its
  // current has fallen to e^-5 of its start (with real diodes C then sits on
  // D3's drop, some 0.3 V, for good). Never for the formulas', whose release
  // falls to nothing by itself.
  bool release_over() const;
  // The formulas' release is 80 dB down; the circuit's never is.
  bool at_rest() const;

private:
  std::variant<EnvelopeFollower, CircuitFollower, RecordedFollower> follower_;
};

} // namespace synth
