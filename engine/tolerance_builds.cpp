#include "engine/tolerance_builds.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/extended.h"
#include "engine/formulas.h"

namespace tolerance_builds {

Bands bands(const ToleranceSettings &settings, Series series) {
  const double r = resistor_tolerance(settings, series);
  const Band resistor{r, r};
  const Band pot{settings.pot_percent, settings.pot_percent};
  return {settings.capacitor, pot, resistor, resistor, pot, resistor,
          resistor,           pot, resistor, resistor, pot, resistor};
}

double pot_pair(double pot, double parallel) {
  if (std::isinf(parallel)) {
    return pot;
  }
  return static_cast<double>(in_parallel(pot, parallel));
}

BuildValues build_with(const DesignParts &parts, const Factors &f) {
  BuildValues b = parts.build;
  const auto &[r1, r6, r8] = parts.pots;
  const auto &[fixed_r2, fixed_r7, fixed_r9] = parts.fixed;
  b.c *= f[capacitor];
  b.r3r4 *= f[r3r4_pot];
  b.r5 *= f[r5];
  b.r2 = fixed_r2.chosen * f[r2];
  b.r1_effective = pot_pair(r1.pot * f[r1_pot], r1.chosen * f[r1_parallel]);
  b.r7 = fixed_r7.chosen * f[r7];
  b.r6_effective = pot_pair(r6.pot * f[r6_pot], r6.chosen * f[r6_parallel]);
  b.r9 = fixed_r9.chosen * f[r9];
  b.r8_effective = pot_pair(r8.pot * f[r8_pot], r8.chosen * f[r8_parallel]);
  return b;
}

Generator::Generator(std::uint64_t seed) {
  for (std::uint64_t &word : state_) {
    seed += 0x9e3779b97f4a7c15u;
    std::uint64_t z = seed;
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9u;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebu;
    word = z ^ (z >> 31);
  }
}

Factors Generator::draw(const Bands &band) {
  Factors factors;
  for (int part = 0; part < part_count; ++part) {
    const double low = low_factor(band[part]);
    factors[part] = low + next_unit() * (high_factor(band[part]) - low);
  }
  return factors;
}

double Generator::threshold_shift(double limit) {
  const double radius = std::sqrt(-2 * std::log(1 - next_unit()));
  const double normal = radius * std::cos(2 * std::numbers::pi * next_unit());
  return std::clamp(normal / 3, -1.0, 1.0) * limit;
}

DrawnBuild draw_build(const DesignParts &parts, Generator &generator, const Bands &band,
                      const TimerModel *timer) {
  DrawnBuild drawn{generator.draw(band), {}};
  drawn.build = build_with(parts, drawn.factors);
  if (timer != nullptr && timer->threshold_limit > 0) {
    drawn.build.threshold_shift = generator.threshold_shift(timer->threshold_limit);
  }
  return drawn;
}

std::vector<double> threshold_corners(const TimerModel *timer) {
  if (timer == nullptr || !(timer->threshold_limit > 0)) {
    return {0};
  }
  return {-timer->threshold_limit, timer->threshold_limit};
}

std::uint64_t Generator::next() {
  const std::uint64_t result = rotl(state_[1] * 5, 7) * 9;
  const std::uint64_t t = state_[1] << 17;
  state_[2] ^= state_[0];
  state_[3] ^= state_[1];
  state_[1] ^= state_[2];
  state_[0] ^= state_[3];
  state_[2] ^= t;
  state_[3] = rotl(state_[3], 45);
  return result;
}

} // namespace tolerance_builds
