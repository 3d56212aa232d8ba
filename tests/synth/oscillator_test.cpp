// The waves: their level, their pitch, and how little of them folds back
// below the Nyquist frequency.

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <numbers>
#include <vector>

#include "synth/oscillator.h"

namespace {

using synth::Oscillator;
using synth::Wave;

constexpr int kRate = 48000;
// 4800 samples hold a whole number of periods of any multiple of 10 Hz, so
// that every partial, true or folded back, falls on a bin of the transform.
constexpr int kLength = 4800;

std::vector<double> samples_of(Wave wave, double frequency) {
  Oscillator oscillator(wave, frequency, kRate);
  std::vector<double> samples(kLength);
  for (double &sample : samples) {
    sample = oscillator.next();
  }
  return samples;
}

// The power at one bin of the transform.
double bin_power(const std::vector<double> &samples, int bin) {
  std::complex<double> sum;
  for (std::size_t i = 0; i < samples.size(); ++i) {
    sum += samples[i] * std::polar(1.0, -2 * std::numbers::pi * bin * static_cast<double>(i) /
                                            static_cast<double>(samples.size()));
  }
  return std::norm(sum);
}

// The share of the power that is not on a harmonic of the note: what the
// wave folded back from above the Nyquist frequency. The whole power comes
// from the samples themselves (Parseval), the harmonics' from their bins.
double folded_share(Wave wave, double frequency) {
  std::vector<double> samples = samples_of(wave, frequency);
  double mean = 0;
  for (const double s : samples) {
    mean += s / kLength;
  }
  double total = 0;
  for (double &s : samples) {
    s -= mean;
    total += s * s * kLength;
  }
  const int step = static_cast<int>(std::lround(frequency * kLength / kRate));
  double harmonics = 0;
  for (int bin = step; 2 * bin < kLength; bin += step) {
    harmonics += 2 * bin_power(samples, bin); // the bin and its mirror image
  }
  return (total - harmonics) / total;
}

struct WaveCase {
  Wave wave;
  double rms;       // over whole periods, at a peak of 1
  double folded_db; // the most that may fold back at 4790 Hz, in dB below the wave
};

// At 4790 Hz a naive saw folds back -9.6 dB of itself, a naive square
// -11.7 dB, a naive triangle -31.4 dB; smoothed, -27, -34 and -51 dB.
constexpr WaveCase kWaveCases[] = {
    {Wave::saw, 0.57735, -25},
    {Wave::square, 1, -30},
    {Wave::triangle, 0.57735, -45},
    {Wave::sine, 0.70711, -100},
};

TEST(Waves, HighNotesFoldLittleBackBelowNyquist) {
  for (const WaveCase &c : kWaveCases) {
    const double share = folded_share(c.wave, 4790);
    EXPECT_LT(10 * std::log10(share), c.folded_db) << static_cast<int>(c.wave);
  }
}

TEST(Waves, LowNotesKeepTheirLevelAndStayWithinFullScale) {
  for (const WaveCase &c : kWaveCases) {
    const std::vector<double> samples = samples_of(c.wave, 220);
    double sum = 0, peak = 0;
    for (const double s : samples) {
      sum += s * s;
      peak = std::max(peak, std::abs(s));
    }
    EXPECT_NEAR(std::sqrt(sum / kLength), c.rms, 0.01) << static_cast<int>(c.wave);
    EXPECT_LT(peak, 1.01) << static_cast<int>(c.wave);
  }
}

TEST(Waves, ANewPitchGoesOnFromThePhaseWithoutAJump) {
  Oscillator oscillator(Wave::sine, 220, kRate);
  double last = 0;
  for (int i = 0; i < 100; ++i) {
    last = oscillator.next();
  }
  oscillator.set_frequency(330);
  const double next = oscillator.next();
  EXPECT_LT(std::abs(next - last), 2 * std::numbers::pi * 330 / kRate);
  EXPECT_DOUBLE_EQ(oscillator.frequency(), 330);
}

} // namespace
