#pragma once

// The classic waves, band-limited so that a high note does not fold back
// below the Nyquist frequency as a false, inharmonic tone.

#include <optional>
#include <string>
#include <string_view>

namespace synth {

enum class Wave { saw, square, triangle, sine };

struct WaveName {
  Wave wave;
  std::string_view name;  // "saw", for scripts
  std::string_view label; // "Dent de scie", as the envelope dialog offers it
};

inline constexpr WaveName kWaveNames[] = {
    {Wave::saw, "saw", "Dent de scie"},
    {Wave::square, "square", "Carré"},
    {Wave::triangle, "triangle", "Triangle"},
    {Wave::sine, "sine", "Sinus"},
};

std::optional<Wave> wave_named(std::string_view name);

// "saw, square, triangle or sine", for messages.
std::string wave_choices();

// One wave at one frequency, from phase 0, one sample at a time in [-1, 1]
// (a few thousandths more next to a corrected edge). The saw's and the
// square's jumps are smoothed by PolyBLEP, the triangle's corners by its
// integral (PolyBLAMP): two samples around each, which removes most of what
// a naive wave folds back, at the cost of a little of the top octave.
class Oscillator {
public:
  Oscillator(Wave wave, double frequency, int rate);

  // Another pitch without a jump: the phase goes on from where it is.
  void set_frequency(double frequency);
  double frequency() const { return increment_ * rate_; }

  double next();

private:
  double sample() const;

  Wave wave_;
  int rate_;
  double increment_; // of the phase per sample, in cycles
  double phase_ = 0; // in cycles, [0, 1)
};

} // namespace synth
