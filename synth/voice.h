#pragma once

// One voice of the synthesiser: a wave through a voltage-controlled amplifier
// driven by the envelope of a build, the gate being the key.

#include "synth/envelope_source.h"
#include "synth/oscillator.h"

namespace synth {

// How long the amplifier takes to shut (or to open again): short enough to
// go unnoticed, long enough not to click.
inline constexpr double kClosingSeconds = 0.01;

class Voice {
public:
  // `volts`: what C holds when the note starts (a voice played before
  // leaves its capacitor where its release stopped).
  Voice(const EnvelopeSource &source, double travel, Wave wave, double frequency, int rate,
        double volts = 0);

  void press();
  void release() { envelope_.release(); }
  // A key that takes this voice over: the new pitch goes on from the phase
  // and the capacitor from the voltage where they stand, so nothing jumps.
  void retune(double frequency) { oscillator_.set_frequency(frequency); }
  // Shuts the amplifier over kClosingSeconds whatever the envelope: the end
  // of a note that must not outlast its time.
  void close() { closing_ = true; }

  // The next sample, in [-1, 1] at the most: the wave times V / (2/3 Vcc),
  // the gain of an amplifier that the envelope's peak opens fully. Once a
  // circuit's release is over the amplifier shuts: with real diodes C stays
  // on D3's drop, which would otherwise go on sounding some 30 dB down.
  double next();

  // The envelope moves on by `seconds` as the sound would, without making
  // it: what a display of the voice follows.
  void let_pass(double seconds);

  const VoiceEnvelope &envelope() const { return envelope_; }
  // Nothing more will be heard until a key presses it again.
  bool silent() const { return envelope_.at_rest() || opening_ == 0; }

private:
  void move_on(double seconds);

  Oscillator oscillator_;
  VoiceEnvelope envelope_;
  double sample_seconds_;
  double opening_ = 1; // the amplifier's, from shut (0) to open (1)
  bool closing_ = false;
};

} // namespace synth
