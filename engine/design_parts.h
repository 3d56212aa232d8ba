#pragma once

// The parts a student buys for the design the sheet holds, and what those
// parts really give against the cahier des charges.

#include <array>
#include <cmath>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "engine/build_ranges.h"
#include "engine/design_sheet.h"
#include "engine/potentiometers.h"
#include "engine/refusal.h"
#include "engine/standard_values.h"
#include "engine/timer_models.h"

// A fixed resistor (R2, R7, R9): it sets the shortest time of its stage, so
// the part chosen is the standard value below, which can still reach it.
struct FixedPart {
  std::string_view name; // "r2"
  double value;
  StandardLookup lookup;
  double chosen;
  Stage stage; // whose shortest time it sets
};

// A potentiometer (R1, R6, R8) and the resistor in parallel with it.
struct PotPart {
  std::string_view name; // "r1"
  double maximum;        // R1 Max: what the pair must reach
  double pot;            // the rating
  double parallel;       // the exact resistor, as the level-2 calculator computes it
  StandardLookup lookup; // of the exact parallel resistor
  double needed;         // the parallel resistor with which the stage just reaches its maximum
                         // once its fixed resistor is the chosen one
  double chosen;         // the smallest standard value at or above `needed`
  double effective_max;  // pot ∥ chosen
  bool reaches;          // false when no standard value in range is large enough
  std::string shortfall; // why it does not reach, in the program's words
  Stage stage;           // whose longest time it sets
};

// The resistor soldered beside a potentiometer; none when the potentiometer
// is left bare (the robust design's choice) or no standard resistor reaches.
inline std::optional<double> parallel_to_buy(const PotPart &pot) {
  return pot.reaches && std::isfinite(pot.chosen) ? std::optional(pot.chosen) : std::nullopt;
}

// What a stage's parts make of its requirement.
enum class Verdict {
  covers,       // both ends reached
  misses,       // an end missed, as standard parts can
  out_of_reach, // a sustain level at or above the 555's threshold: no part can give it
  pot_too_weak, // no parallel resistor lets the potentiometer reach the maximum
};

struct StageReport {
  Stage stage;
  Range required;
  Range achieved;
  double min_deviation_percent; // (achieved - required) / required × 100
  double max_deviation_percent;
  bool covers;
  Verdict verdict;
  std::string reason; // for out_of_reach and pot_too_weak, in the program's words
};

struct DesignParts {
  Series series;
  PotRatings ratings;
  std::array<FixedPart, 3> fixed; // R2, R7, R9
  std::array<PotPart, 3> pots;    // R1, R6, R8
  BuildValues build;              // the chosen parts, nominal
  BuildRanges ranges;
  std::array<StageReport, kStageCount> stages; // attack, decay, sustain, release
  // The note a real 555 is judged with, seconds: the envelope's default
  // note of the exact design, kept by every build drawn from it.
  double note = 0;
};

// A verdict in the program's words, as a table or a sheet shows it:
// "OK, ça passe", "RATÉ", "IMPOSSIBLE", "POTARD TROP FAIBLE".
const char *verdict_label(Verdict verdict);

// The parts for the sheet as the last generation or verification left it.
// `computed` says whether either has run at all.
Result<DesignParts> design_parts(const DesignSheet &sheet, bool computed, PotRatings ratings,
                                 Series series);

// The ranges and stage reports of the parts' nominal build, against the
// sheet: for parts chosen otherwise (the robust design's), or judged with a
// real 555's attack and release (null: the formulas' 555).
void judge_parts(DesignParts &parts, const DesignSheet &sheet, const TimerModel *timer = nullptr);

// The sustain knob's marks where a real 555's levels at the note's end meet
// the sheet's (see timer_ranges.h): where a student sets the knob by the
// scope. The formulas' marks are the generation's R4 Min and R4 Max.
void place_sustain_marks(DesignParts &parts, const DesignSheet &sheet, const TimerModel &timer);

// The ratings the level-2 calculator last read; a rating it never read (0)
// is the template's.
PotRatings pot_ratings_for_parts(const PotSheet &pots, PotRatings template_ratings);
