/*
 * Multiplies the oscillator by the envelope's share of its threshold, and by an opening that ramps
 * between shut and open over kClosingSeconds.
 */
#include "synth/voice.h"

#include <algorithm>

namespace synth {

Voice::Voice(const EnvelopeSource &source, double travel, Wave wave, double frequency, int rate,
             double volts)
    : oscillator_(wave, frequency, rate), envelope_(source, travel, volts),
      sample_seconds_(1.0 / rate) {}

void Voice::press() {
  closing_ = false;
  envelope_.press();
}

double Voice::next() {
  // The gain is read before the envelope moves, so each sample uses the state at its own start.
  const double gain = envelope_.volts() / envelope_.threshold() * opening_;
  move_on(sample_seconds_);
  return oscillator_.next() * gain;
}

void Voice::let_pass(double seconds) {
  // In steps no longer than the amplifier's closing, which may start within.
  while (seconds > 0) {
    const double step = std::min(seconds, kClosingSeconds / 4);
    move_on(step);
    seconds -= step;
  }
}

void Voice::move_on(double seconds) {
  envelope_.advance(seconds);
  if (closing_ || envelope_.release_over()) {
    // At 48 kHz each sample shuts the amplifier by 1/480 of the way, about 0.2 %.
    opening_ = std::max(0.0, opening_ - seconds / kClosingSeconds);
  } else if (opening_ < 1) {
    opening_ = std::min(1.0, opening_ + seconds / kClosingSeconds);
  }
}

} // namespace synth
