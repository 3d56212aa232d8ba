#include "synth/oscillator.h"

#include <cmath>
#include <iterator>
#include <numbers>

namespace synth {

namespace {

// The band-limited step minus the naive one, for a step of +2 at phase 0
// (x: the distance to the step in samples, within one sample of it).
double polyblep(double phase, double increment) {
  if (phase < increment) {
    const double x = phase / increment;
    return x + x - x * x - 1;
  }
  if (phase > 1 - increment) {
    const double x = (phase - 1) / increment;
    return x * x + x + x + 1;
  }
  return 0;
}

// The integral of the above for a bend of the slope by one unit per sample:
// the corner rounded over the two samples around it.
double polyblamp(double phase, double increment) {
  double x = 1;
  if (phase < increment) {
    x = phase / increment;
  } else if (phase > 1 - increment) {
    x = (1 - phase) / increment;
  }
  const double left = 1 - x;
  return left * left * left / 6;
}

double wrapped(double phase) { return phase >= 1 ? phase - 1 : phase; }

} // namespace

std::optional<Wave> wave_named(std::string_view name) {
  for (const WaveName &row : kWaveNames) {
    if (row.name == name) {
      return row.wave;
    }
  }
  return std::nullopt;
}

std::string wave_choices() {
  std::string choices;
  for (const WaveName &row : kWaveNames) {
    if (!choices.empty()) {
      choices += &row == &kWaveNames[std::size(kWaveNames) - 1] ? " or " : ", ";
    }
    choices += row.name;
  }
  return choices;
}

Oscillator::Oscillator(Wave wave, double frequency, int rate)
    : wave_(wave), rate_(rate), increment_(frequency / rate) {}

void Oscillator::set_frequency(double frequency) { increment_ = frequency / rate_; }

double Oscillator::sample() const {
  const double p = phase_, dt = increment_;
  switch (wave_) {
  case Wave::saw:
    return 2 * p - 1 - polyblep(p, dt);
  case Wave::square:
    return (p < 0.5 ? 1 : -1) + polyblep(p, dt) - polyblep(wrapped(p + 0.5), dt);
  case Wave::triangle:
    // Rises from -1 at phase 0 to 1 at 0.5: the slope turns by +8 cycles⁻¹ at
    // 0, by -8 at 0.5, that is 8 dt per sample.
    return 1 - 4 * std::abs(p - 0.5) +
           8 * dt * (polyblamp(p, dt) - polyblamp(wrapped(p + 0.5), dt));
  case Wave::sine:
    return std::sin(2 * std::numbers::pi * p);
  }
  return 0;
}

double Oscillator::next() {
  const double value = sample();
  phase_ = wrapped(phase_ + increment_);
  return value;
}

} // namespace synth
