#pragma once

// One voice of the synthesiser: a wave through a voltage-controlled amplifier
// driven by the envelope of a build, the gate being the key.

#include "engine/envelope_follower.h"
#include "synth/oscillator.h"

namespace synth {

class Voice {
public:
  Voice(const BuildValues &build, const KnobSetting &setting, Wave wave, double frequency,
        int rate);

  void press() { envelope_.press(); }
  void release() { envelope_.release(); }
  // A key that takes this voice over: the new pitch goes on from the phase
  // and the capacitor from the voltage where they stand, so nothing jumps.
  void retune(double frequency) { oscillator_.set_frequency(frequency); }

  // The next sample, in [-1, 1] at the most: the wave times V / (2/3 Vcc),
  // the gain of an amplifier that the envelope's peak opens fully.
  double next();

  // The envelope moves on by `seconds` as the sound would, without making
  // it: what a display of the voice follows.
  void let_pass(double seconds) { envelope_.advance(seconds); }

  const EnvelopeFollower &envelope() const { return envelope_; }

private:
  Oscillator oscillator_;
  EnvelopeFollower envelope_;
  double sample_seconds_;
};

} // namespace synth
