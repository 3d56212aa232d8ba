#pragma once

// Which part of a build most likely differs from the design, from the paths
// a captured envelope was fitted with: each part is moved alone, by the
// factor that best explains the fitted paths at the knobs' setting, and the
// parts are ranked by how well they then explain them. A part the setting
// leaves out of every path (R6 with the knobs at zero) cannot be seen and is
// not named. A C off by some factor moves every time constant by it; the
// sustain divider moves the sustain and, less, the decay; a real bipolar
// 555 where the formulas' was assumed lengthens the attack alone, by the
// share its output's drop takes.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "diagnosis/stage_fit.h"
#include "engine/design_parts.h"

namespace diagnosis {

// Where the student says the knobs stood.
enum class KnobGuess { at_min, at_max, unknown };

struct KnobGuessName {
  KnobGuess guess;
  std::string_view word; // "min", for scripts
};
inline constexpr KnobGuessName kKnobGuessNames[] = {
    {KnobGuess::at_min, "min"},
    {KnobGuess::at_max, "max"},
    {KnobGuess::unknown, "unknown"},
};

struct PartCandidate {
  // As the parts are named: "r7", "r6", "c"; "r4" is the sustain knob's
  // setting (R4, the share of R3+R4 under its wiper), off its mark.
  std::string_view part;
  std::string_view label; // "R7"
  // What the part is, then what it seems to be: ohms, farads. For a knob,
  // the resistor soldered beside its potentiometer when it has one (else
  // the potentiometer).
  double design;
  double estimate;
  // A knob's potentiometer and parallel resistor together, as its path sees
  // them at full travel (for a part alone, its value): the estimate a
  // capture can vouch for. The parallel resistor's own estimate is more
  // uncertain by the share the potentiometer takes (about 2.5 times, for a
  // resistor 1.6 times the potentiometer), and a potentiometer is itself
  // sold within ±20 %.
  double pair_design;
  double pair_estimate;
  double factor; // pair_estimate over pair_design
  bool resistor; // a fixed resistor the student can read the bands of
  double score;  // the fitted paths' chi-square with this part moved
  double travel; // the knobs' setting that goes with it
};

struct Diagnosis {
  // Every stage within its window (when the windows are known), or no part
  // needed to explain the capture.
  bool good;
  double travel;     // the knobs' setting, fitted when unknown (0: at zero, 1: full travel)
  double none_score; // the chi-square of the design as it stands
  // Most likely first: the parts that explain the capture better than the
  // design itself, and about as well as the first.
  std::vector<PartCandidate> candidates;
};

// The fitted paths against the design's parts at the setting; `model` is
// the 555 the capture was fitted with.
Diagnosis diagnose(const FittedStages &fit, const DesignParts &parts, const TimerModel &model,
                   KnobGuess guess);

} // namespace diagnosis
