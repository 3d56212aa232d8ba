#pragma once

// Conception robuste: parts chosen with margins, so that a target share of
// real builds (every part drawn within its tolerance) still covers the
// cahier des charges, where the exact parts cover it in about one build in a
// hundred (each of the seven bounds holds half the time).
//
// The search, deterministic for a seed:
//  1. The builds are drawn once, as the Monte Carlo of the tolerance analysis
//     draws them, and every candidate is judged on those same builds, all
//     stages together: the capacitor is shared, so stage shares never multiply.
//  2. Each end of a stage gets a margin proportional to the combined spread
//     (standard deviation) of the parts it depends on: the fixed resistor is
//     sized for the required minimum shrunk by 1 + k·σ, the potentiometer's
//     pair for the required maximum grown by 1 + k·σ. One factor k serves
//     every stage; the smallest k whose share reaches the target is found by
//     bisection.
//  3. Each part is then stepped back towards the exact design (its margin
//     halved, or a fixed resistor moved one standard value up) while the share
//     still reaches the target, part by part in a fixed order until none can.
// A pair is the smallest that reaches its target: the level-2 rating when it
// suffices, else the smallest standard potentiometer above the target; with
// the smallest standard parallel resistor that reaches it, or none when the
// bare potentiometer is smaller still.
// The nominal build always covers every stage: no margin goes below zero.

#include <array>
#include <string>
#include <variant>
#include <vector>

#include "engine/design_parts.h"
#include "engine/refusal.h"
#include "engine/standard_pots.h"
#include "engine/tolerance.h"
#include "engine/tolerance_builds.h"

inline constexpr double kSmallestTargetPercent = 50;
inline constexpr double kLargestTargetPercent = 99.9;

struct RobustRequest {
  double target_percent = 95;
  Series series = Series::e24;
  PotSeries pots = PotSeries::e3;
  ToleranceSettings tolerances; // also the number of builds and the seed
};

// A share of good builds with its 95 % confidence interval (Wilson's).
struct Share {
  int good;
  int runs;
  double share;
  double low;
  double high;
};

Share wilson_share(int good, int runs);

// The parts with a tolerance, for people and files, in the order of
// tolerance_builds::Part.
struct TolerancePartName {
  std::string_view name;  // "r6_pot", for scripts and files
  std::string_view label; // "potard R6", as the parts dialog says it
};

extern const std::array<TolerancePartName, tolerance_builds::part_count> kTolerancePartNames;

// The share of the variance of one end of a stage's range due to each part,
// over the builds (squared correlations, scaled to add up to 1).
struct EndVariance {
  std::array<double, tolerance_builds::part_count> shares;
  int dominant; // the part with the largest share; -1 when the end does not vary
};

struct RobustStage {
  Stage stage;
  Range required;
  Range achieved;            // the robust parts, nominal
  double min_margin_percent; // how far inside the requirement the nominal range lies
  double max_margin_percent; // (both ≥ 0 for the time stages)
  double share;              // builds in which this stage covers
  EndVariance min_variance;  // of the stage's minimum (the level at R4 Min)
  EndVariance max_variance;  // of its maximum
};

// What a better part would give the same robust parts.
struct WhatIf {
  enum class Change { tighter_series, capacitor_5, pots_10 };
  Change change;
  double resistor_percent; // the resistor tolerance it assumes
  Series series;           // the series sold at that tolerance (tighter_series)
  double share;
};

struct RobustDesign {
  RobustRequest request;
  DesignParts exact; // the plain parts in the same series
  DesignParts
      parts;    // the robust parts: a pot's `chosen` is infinite when it has no parallel resistor
  Share before; // the exact parts' share
  Share after;
  std::array<RobustStage, 4> stages; // attack, decay, sustain, release
  std::vector<WhatIf> what_if;       // largest share first
  double margin_factor;              // k
};

// The design, or why none: the sheet gives no parts, the request is out of
// range, or no design in range reaches the target (naming the stage, with
// the best share reached).
Result<RobustDesign> robust_design(const DesignSheet &sheet, bool computed, PotRatings ratings,
                                   const RobustRequest &request);
