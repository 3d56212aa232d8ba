#include "synth/voice.h"

namespace synth {

Voice::Voice(const BuildValues &build, const KnobSetting &setting, Wave wave, double frequency,
             int rate)
    : oscillator_(wave, frequency, rate), envelope_(build, setting), sample_seconds_(1.0 / rate) {}

double Voice::next() {
  const double gain = envelope_.volts() / envelope_.threshold();
  envelope_.advance(sample_seconds_);
  return oscillator_.next() * gain;
}

} // namespace synth
