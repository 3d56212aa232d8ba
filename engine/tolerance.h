#pragma once

// How sure a build is: the chosen parts within their tolerances, at the
// corners (worst case) and drawn at random (Monte Carlo).

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "engine/build_ranges.h"
#include "engine/design_parts.h"
#include "engine/refusal.h"
#include "engine/timer_models.h"
#include "engine/work_progress.h"

// Tolerances in percent, each a band around the nominal value:
// from nominal × (1 - minus/100) to nominal × (1 + plus/100).
struct Band {
  double minus;
  double plus;

  bool operator==(const Band &) const = default;
};

struct ToleranceSettings {
  std::optional<double> resistor_percent; // unset: the series' own
  double pot_percent = 20;
  Band capacitor = {10, 10}; // an electrolytic: {20, 80}
  int runs = 10000;
  std::uint64_t seed = 1;
  // The 555 the builds are judged with: null for the formulas' own, else a
  // real one's attack and release (see timer_ranges.h).
  const TimerModel *timer = nullptr;
  // Another thread's view of the work, which it may stop; none: nobody follows.
  WorkProgress *progress = nullptr;

  bool operator==(const ToleranceSettings &) const = default;
};

// The nearest-rank percentile: the smallest value with at least `percent` %
// of the values at or below it. Reorders the values.
double nearest_rank_percentile(std::vector<double> &values, int percent);

// The resistor tolerance that a setting gives for a series.
double resistor_tolerance(const ToleranceSettings &settings, Series series);

// For each stage: the lowest and highest value each end of the range takes,
// and whether every corner still covers the requirement.
struct StageSpread {
  Range min; // of the stage's minimum time (or the level at the R4 Min mark)
  Range max; // of the stage's maximum time (or the level at the R4 Max mark)
  bool covers;
};

struct WorstCase {
  std::array<StageSpread, kStageCount> stages; // attack, decay, sustain, release
  bool covers;
  Range release_floor; // the lowest and highest level a release leaves C on
};

struct Percentiles {
  double p5;
  double p95;
};

struct MonteCarloStage {
  double covers_share;
  Percentiles min;
  Percentiles max;
};

struct MonteCarlo {
  int runs;
  std::uint64_t seed;
  double covers_share; // builds in which all four stages cover
  std::array<MonteCarloStage, kStageCount> stages;
};

WorstCase worst_case(const DesignParts &parts, const DesignSheet &sheet,
                     const ToleranceSettings &settings);

// The same seed gives the same figures on every machine and in every build.
MonteCarlo monte_carlo(const DesignParts &parts, const DesignSheet &sheet,
                       const ToleranceSettings &settings);

// The worst case and the Monte Carlo of a build, with the settings they ran
// with.
struct ToleranceOutcome {
  ToleranceSettings settings;
  WorstCase worst;
  MonteCarlo monte;
};

// The outcome, or why the settings give none (in French).
using ToleranceResult = Result<ToleranceOutcome>;
