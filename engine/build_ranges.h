#pragma once

// What a built circuit gives: the generation's formulas turned around, from
// resistances to times and levels.

#include <array>
#include <string_view>

#include "engine/design_sheet.h"
#include "engine/extended.h"

// The values of one build. The potentiometers enter with their effective
// maximum: the potentiometer in parallel with its fixed resistor, at full travel.
struct BuildValues {
  double vcc;
  double vd;
  double c;
  double r3r4; // the sustain potentiometer's rating
  double r5;
  double r4_min_position; // the R4 Min and R4 Max marks, as fractions of R3+R4's travel
  double r4_max_position;
  double r7;
  double r6_effective;
  double r2;
  double r1_effective;
  double r9;
  double r8_effective;
  // A real 555's threshold above its nominal fraction of Vcc, as a fraction
  // of Vcc: the chip's own spread, drawn by a Monte Carlo; the formulas'
  // 555 has none.
  double threshold_shift = 0;
};

enum class Stage { attack, decay, sustain, release };
inline constexpr int kStageCount = 4;

struct StageName {
  Stage stage;
  std::string_view name;  // "attack", for scripts and files
  std::string_view label; // "Attack", as the main dialog labels it
};

inline constexpr StageName kStageNames[] = {
    {Stage::attack, "attack", "Attack"},
    {Stage::decay, "decay", "Decay"},
    {Stage::sustain, "sustain", "Sustain"},
    {Stage::release, "release", "Release"},
};

// From the potentiometer at zero to the potentiometer at full travel (for
// the sustain: the levels at the R4 Min and R4 Max marks).
struct Range {
  double min;
  double max;
};

struct BuildRanges {
  std::array<Range, kStageCount> stages; // indexed by Stage
  // The sustain levels the R3+R4 knob reaches over its whole travel: from Vd
  // with R4 at zero to R4 at the full rating.
  Range sustain_travel;
  // The 555's upper threshold, where every decay starts: no sustain level at
  // or above it can be reached.
  double threshold;

  const Range &operator[](Stage stage) const { return stages[static_cast<int>(stage)]; }
};

BuildRanges build_ranges(const BuildValues &build);

// The sustain divider seen from its tap, with R4 at a fraction of R3+R4's
// travel: R4 in parallel with R3 + R5, as in the Thevenin step.
Extended divider_resistance(const BuildValues &build, double position);

// The divider's resistance at the R4 Min and R4 Max marks, the smaller first.
// The achieved decay range pairs them as the generation does: the shortest
// decay with the smaller, the longest with the larger.
struct DividerSpan {
  Extended low;
  Extended high;
};
DividerSpan divider_span(const BuildValues &build);

// The sheet's own range for a stage: the cahier des charges.
Range required_range(const DesignSheet &sheet, Stage stage);

// Whether a build reaches both ends of a stage's requirement. Times: the
// potentiometer at zero must be at least as fast as the minimum, and at full
// travel at least as slow as the maximum. Sustain: the knob's travel must
// reach both levels, and both must lie below the threshold. Relative slack of 1e-9 absorbs the
// rounding of the formulas themselves, so that exact parts cover.
bool covers(const BuildRanges &ranges, Stage stage, Range required);

// The exact build the sheet describes: its eight resistors as they stand.
BuildValues exact_build(const DesignSheet &sheet);
