#include "engine/tolerance.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

#include "engine/timer_ranges.h"
#include "engine/tolerance_builds.h"

using namespace tolerance_builds;

namespace {

void widen(Range &range, double value) {
  range.min = std::min(range.min, value);
  range.max = std::max(range.max, value);
}

} // namespace

double nearest_rank_percentile(std::vector<double> &values, int percent) {
  const std::size_t rank = (values.size() * percent + 99) / 100;
  const std::size_t index = rank == 0 ? 0 : rank - 1;
  std::nth_element(values.begin(), values.begin() + index, values.end());
  return values[index];
}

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
  result.release_floor = {INFINITY, -INFINITY};
  const double note = parts.note;
  for (unsigned corner = 0; corner < (1u << part_count); ++corner) {
    Factors factors;
    for (int part = 0; part < part_count; ++part) {
      factors[part] = corner & (1u << part) ? high_factor(band[part]) : low_factor(band[part]);
    }
    for (const double shift : threshold_corners(settings.timer)) {
      BuildValues build = build_with(parts, factors);
      build.threshold_shift = shift;
      const auto [ranges, floor] = timer_outcome(build, settings.timer, note);
      widen(result.release_floor, floor.min);
      widen(result.release_floor, floor.max);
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

  const double note = parts.note;
  for (int run = 0; run < runs && keep_going(settings.progress, run); ++run) {
    const BuildRanges ranges = timer_build_ranges(
        draw_build(parts, generator, band, settings.timer).build, settings.timer, note);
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
        {nearest_rank_percentile(minima[stage], 5), nearest_rank_percentile(minima[stage], 95)},
        {nearest_rank_percentile(maxima[stage], 5), nearest_rank_percentile(maxima[stage], 95)},
    };
  }
  return result;
}
