#pragma once

// The builds a Monte Carlo draws: which parts have a tolerance, in which order
// they are drawn, and how one set of draws turns the nominal parts into a
// build. Shared by the tolerance analysis and the robust design, so that the
// same seed gives the same builds to both.

#include <array>
#include <cstdint>
#include <vector>

#include "engine/build_ranges.h"
#include "engine/design_parts.h"
#include "engine/tolerance.h"

namespace tolerance_builds {

// The parts of a build that have a tolerance, in the order a Monte Carlo
// build draws them.
enum Part {
  capacitor,
  r3r4_pot,
  r5,
  r2,
  r1_pot,
  r1_parallel,
  r7,
  r6_pot,
  r6_parallel,
  r9,
  r8_pot,
  r8_parallel,
  part_count
};

using Factors = std::array<double, part_count>;
using Bands = std::array<Band, part_count>;

Bands bands(const ToleranceSettings &settings, Series series);

inline double low_factor(Band band) { return 1 - band.minus / 100; }
inline double high_factor(Band band) { return 1 + band.plus / 100; }

// A potentiometer with its parallel resistor; an infinite resistor is none.
double pot_pair(double pot, double parallel);

// The nominal build with each part scaled by its factor.
BuildValues build_with(const DesignParts &parts, const Factors &f);

// A fully specified generator, so that a seed gives the same builds with
// every compiler and library: xoshiro256** seeded through splitmix64.
class Generator {
public:
  explicit Generator(std::uint64_t seed);

  // Uniform in [0, 1): the top 53 bits as a fraction.
  double next_unit() { return static_cast<double>(next() >> 11) * 0x1.0p-53; }

  // One build's factors, each uniform within its band.
  Factors draw(const Bands &band);

  // A real 555's threshold shift: normal, its limit three standard
  // deviations away, never beyond (the datasheets' typical timing error is
  // a third of their largest).
  double threshold_shift(double limit);

private:
  static std::uint64_t rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
  std::uint64_t next();

  std::uint64_t state_[4];
};

// One build of a Monte Carlo: its parts' factors, then, with a 555 whose
// threshold strays, its threshold; the formulas' 555 draws no more than the
// parts, so its builds are the same with it named or not.
struct DrawnBuild {
  Factors factors;
  BuildValues build;
};
DrawnBuild draw_build(const DesignParts &parts, Generator &generator, const Bands &band,
                      const TimerModel *timer);

// The threshold shifts a worst case tries: none, or the two limits.
std::vector<double> threshold_corners(const TimerModel *timer);

} // namespace tolerance_builds
