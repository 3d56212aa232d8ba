#include "tolerance.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

#include "extended.h"
#include "formulas.h"

namespace {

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

std::array<Band, part_count> bands(const ToleranceSettings &settings, Series series) {
  const double r = resistor_tolerance(settings, series);
  const Band resistor{r, r};
  const Band pot{settings.pot_percent, settings.pot_percent};
  return {settings.capacitor, pot, resistor, resistor, pot, resistor,
          resistor,           pot, resistor, resistor, pot, resistor};
}

double parallel(double a, double b) { return static_cast<double>(in_parallel(a, b)); }

// The nominal build with each part scaled by its factor.
BuildValues build_with(const DesignParts &parts, const Factors &f) {
  BuildValues b = parts.build;
  const auto &[r1, r6, r8] = parts.pots;
  const auto &[fixed_r2, fixed_r7, fixed_r9] = parts.fixed;
  b.c *= f[capacitor];
  b.r3r4 *= f[r3r4_pot];
  b.r5 *= f[r5];
  b.r2 = fixed_r2.chosen * f[r2];
  b.r1_effective = parallel(r1.pot * f[r1_pot], r1.chosen * f[r1_parallel]);
  b.r7 = fixed_r7.chosen * f[r7];
  b.r6_effective = parallel(r6.pot * f[r6_pot], r6.chosen * f[r6_parallel]);
  b.r9 = fixed_r9.chosen * f[r9];
  b.r8_effective = parallel(r8.pot * f[r8_pot], r8.chosen * f[r8_parallel]);
  return b;
}

double low_factor(Band band) { return 1 - band.minus / 100; }
double high_factor(Band band) { return 1 + band.plus / 100; }

// A fully specified generator, so that a seed gives the same builds with
// every compiler and library: xoshiro256** seeded through splitmix64.
class Generator {
public:
  explicit Generator(std::uint64_t seed) {
    for (std::uint64_t &word : state_) {
      seed += 0x9e3779b97f4a7c15u;
      std::uint64_t z = seed;
      z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9u;
      z = (z ^ (z >> 27)) * 0x94d049bb133111ebu;
      word = z ^ (z >> 31);
    }
  }

  // Uniform in [0, 1): the top 53 bits as a fraction.
  double next_unit() { return static_cast<double>(next() >> 11) * 0x1.0p-53; }

private:
  static std::uint64_t rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

  std::uint64_t next() {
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

  std::uint64_t state_[4];
};

// The nearest-rank percentile: the smallest value with at least p % of the
// values at or below it.
double percentile(std::vector<double> &values, int percent) {
  const std::size_t rank = (values.size() * percent + 99) / 100;
  const std::size_t index = rank == 0 ? 0 : rank - 1;
  std::nth_element(values.begin(), values.begin() + index, values.end());
  return values[index];
}

void widen(Range &range, double value) {
  range.min = std::min(range.min, value);
  range.max = std::max(range.max, value);
}

} // namespace

double resistor_tolerance(const ToleranceSettings &settings, Series series) {
  return settings.resistor_percent ? *settings.resistor_percent
                                   : series_row(series).tolerance_percent;
}

WorstCase worst_case(const DesignParts &parts, const DesignSheet &sheet,
                     const ToleranceSettings &settings) {
  const auto band = bands(settings, parts.series);
  WorstCase result{};
  for (StageSpread &spread : result.stages) {
    spread = {{INFINITY, -INFINITY}, {INFINITY, -INFINITY}, true};
  }
  result.covers = true;
  for (unsigned corner = 0; corner < (1u << part_count); ++corner) {
    Factors factors;
    for (int part = 0; part < part_count; ++part) {
      factors[part] = corner & (1u << part) ? high_factor(band[part]) : low_factor(band[part]);
    }
    const BuildRanges ranges = build_ranges(build_with(parts, factors));
    for (const StageName &name : kStageNames) {
      StageSpread &spread = result.stages[static_cast<int>(name.stage)];
      widen(spread.min, ranges[name.stage].min);
      widen(spread.max, ranges[name.stage].max);
      if (!covers(ranges, name.stage, required_range(sheet, name.stage))) {
        spread.covers = false;
        result.covers = false;
      }
    }
  }
  return result;
}

MonteCarlo monte_carlo(const DesignParts &parts, const DesignSheet &sheet,
                       const ToleranceSettings &settings) {
  const auto band = bands(settings, parts.series);
  const int runs = std::max(settings.runs, 1);
  Generator generator(settings.seed);
  std::array<std::vector<double>, kStageCount> minima, maxima;
  std::array<int, kStageCount> covered{};
  int all_covered = 0;
  for (int stage = 0; stage < kStageCount; ++stage) {
    minima[stage].reserve(runs);
    maxima[stage].reserve(runs);
  }
  std::array<Range, kStageCount> required;
  for (const StageName &name : kStageNames) {
    required[static_cast<int>(name.stage)] = required_range(sheet, name.stage);
  }

  for (int run = 0; run < runs; ++run) {
    Factors factors;
    for (int part = 0; part < part_count; ++part) {
      const double low = low_factor(band[part]);
      factors[part] = low + generator.next_unit() * (high_factor(band[part]) - low);
    }
    const BuildRanges ranges = build_ranges(build_with(parts, factors));
    bool all = true;
    for (const StageName &name : kStageNames) {
      const int stage = static_cast<int>(name.stage);
      minima[stage].push_back(ranges[name.stage].min);
      maxima[stage].push_back(ranges[name.stage].max);
      if (covers(ranges, name.stage, required[stage])) {
        ++covered[stage];
      } else {
        all = false;
      }
    }
    all_covered += all;
  }

  MonteCarlo result{};
  result.runs = runs;
  result.seed = settings.seed;
  result.covers_share = static_cast<double>(all_covered) / runs;
  for (int stage = 0; stage < kStageCount; ++stage) {
    result.stages[stage] = {
        static_cast<double>(covered[stage]) / runs,
        {percentile(minima[stage], 5), percentile(minima[stage], 95)},
        {percentile(maxima[stage], 5), percentile(maxima[stage], 95)},
    };
  }
  return result;
}
