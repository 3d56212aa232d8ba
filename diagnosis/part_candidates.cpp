#include "diagnosis/part_candidates.h"

#include <algorithm>
#include <cmath>

#include "diagnosis/least_squares.h"
#include "engine/circuit.h"
#include "engine/realistic_formulas.h"

namespace diagnosis {
namespace {

// What the model cannot promise of a real build beside the fit's own
// uncertainty: the closed forms against the simulated circuit, a scope's
// gain, the parts that were not moved.
constexpr double kPathSlop = 0.01;       // of a path's resistance
constexpr double kLevelSlopVolts = 0.03; // of the divider's tap
// How far a part is believed to stray before the capture is looked at: a
// factor of two is one standard deviation. Among parts that explain the
// capture alike (R7 and R6 in series, the knobs at full travel) the one that
// needs the smaller change comes first.
const double kPriorSpread = std::log(2.0);
// A part is named when moving it explains the capture this much better
// than the design as it stands: three standard deviations.
constexpr double kNamedImprovement = 9;

// A part, or the sustain knob's setting: turned away from its mark, it
// moves the sustain as a wrong divider would, and is the likelier on a bench.
enum class PartKind { fixed, knob, pot, capacitor, sustain_mark };

struct CandidatePart {
  std::string_view part;
  std::string_view label;
  double BuildValues::*value;
  PartKind kind;
  std::size_t pot = 0; // a knob's row in DesignParts::pots
};

constexpr CandidatePart kCandidateParts[] = {
    {"r7", "R7", &BuildValues::r7, PartKind::fixed},
    {"r6", "R6", &BuildValues::r6_effective, PartKind::knob, 1},
    {"r2", "R2", &BuildValues::r2, PartKind::fixed},
    {"r1", "R1", &BuildValues::r1_effective, PartKind::knob, 0},
    {"r5", "R5", &BuildValues::r5, PartKind::fixed},
    {"r3r4", "R3+R4", &BuildValues::r3r4, PartKind::pot},
    {"r4", "R4", &BuildValues::r4_min_position, PartKind::sustain_mark},
    {"r9", "R9", &BuildValues::r9, PartKind::fixed},
    {"r8", "R8", &BuildValues::r8_effective, PartKind::knob, 2},
    {"c", "C", &BuildValues::c, PartKind::capacitor},
};

struct Paths {
  double attack, decay, tap, release;
};

// The paths a build shows at a setting, as the fit sees them: with the
// design's C, so that a C off by a factor shows in every resistance.
Paths paths_of(const BuildValues &build, double design_c, const KnobSetting &setting,
               const TimerModel &model) {
  const double k = build.c / design_c;
  const DividerTap tap = divider_tap(build, setting, model);
  return {k * series_ohms(build, setting, {"R7", "R6"}),
          k * (series_ohms(build, setting, {"R1", "R2"}) + tap.ohms), tap.volts,
          k * series_ohms(build, setting, {"R9", "R8"})};
}

double travel_of(double y) { return (1 + std::tanh(y)) / 2; }

// A build with one part (or the sustain knob's marks) moved by a factor.
void moved(BuildValues &build, const CandidatePart &part, double factor) {
  if (part.kind == PartKind::sustain_mark) {
    build.r4_min_position = std::min(1.0, build.r4_min_position * factor);
    build.r4_max_position = std::min(1.0, build.r4_max_position * factor);
  } else {
    build.*(part.value) *= factor;
  }
}

struct Scored {
  double score;
  double factor;
  double travel;
};

// The best factor for one part (none: the design as it stands) and, when
// the setting is unknown, the best travel of the knobs.
Scored score_part(const FittedStages &fit, const BuildValues &design, const TimerModel &model,
                  const CandidatePart *part, KnobGuess guess) {
  const double measured[4] = {std::log(fit.attack_ohms.value), std::log(fit.decay_ohms.value),
                              fit.tap_volts.value, std::log(fit.release_ohms.value)};
  const double spread[4] = {
      std::hypot(fit.attack_ohms.uncertainty / fit.attack_ohms.value, kPathSlop),
      std::hypot(fit.decay_ohms.uncertainty / fit.decay_ohms.value, kPathSlop),
      std::hypot(fit.tap_volts.uncertainty, kLevelSlopVolts),
      std::hypot(fit.release_ohms.uncertainty / fit.release_ohms.value, kPathSlop)};
  const bool free_travel = guess == KnobGuess::unknown;
  const auto setting_of = [&](const BuildValues &build, const std::vector<double> &x,
                              std::size_t at) {
    if (free_travel) {
      return knob_travel(build, travel_of(x[at]));
    }
    return knob_setting(build, guess == KnobGuess::at_max);
  };
  const auto residuals = [&](const std::vector<double> &x, std::vector<double> &r) {
    BuildValues build = design;
    std::size_t next = 0;
    if (part) {
      moved(build, *part, std::exp(x[next]));
      r[4] = x[next] / kPriorSpread;
      ++next;
    }
    const Paths p = paths_of(build, design.c, setting_of(build, x, next), model);
    const double predicted[4] = {std::log(p.attack), std::log(p.decay), p.tap, std::log(p.release)};
    for (int i = 0; i < 4; ++i) {
      r[static_cast<std::size_t>(i)] = (predicted[i] - measured[i]) / spread[i];
    }
  };
  std::vector<double> start;
  if (part) {
    start.push_back(0);
  }
  if (free_travel) {
    start.push_back(0);
  }
  const int count = part ? 5 : 4;
  if (start.empty()) {
    std::vector<double> r(4);
    residuals(start, r);
    double sum = 0;
    for (const double value : r) {
      sum += value * value;
    }
    return {sum, 1, guess == KnobGuess::at_max ? 1.0 : 0.0};
  }
  // The travel from a few starts: the paths are not monotonic in it alike.
  Scored best{INFINITY, 1, 0};
  for (const double y0 : free_travel ? std::vector<double>{-2, 0, 2} : std::vector<double>{0}) {
    if (free_travel) {
      start.back() = y0;
    }
    const LeastSquaresFit fitted = least_squares(residuals, start, count);
    if (fitted.chi_square < best.score) {
      best = {fitted.chi_square, part ? std::exp(fitted.parameters[0]) : 1,
              free_travel ? travel_of(fitted.parameters.back())
                          : (guess == KnobGuess::at_max ? 1.0 : 0.0)};
    }
  }
  return best;
}

// Whether moving the part changes the paths at all at that setting.
bool seen_at(const CandidatePart &part, const BuildValues &design, const TimerModel &model,
             const KnobSetting &setting) {
  BuildValues other = design;
  moved(other, part, 1.1);
  const Paths a = paths_of(design, design.c, setting, model);
  const Paths b = paths_of(other, design.c, knob_travel(other, setting.attack), model);
  const auto differs = [](double x, double y) { return std::abs(x / y - 1) > 1e-3; };
  return differs(a.attack, b.attack) || differs(a.decay, b.decay) || differs(a.tap, b.tap) ||
         differs(a.release, b.release);
}

// The part as the student holds it, and the value it seems to have: a
// knob's path moved by a factor is read as its parallel resistor's (when it
// has one and the pair can still give the path), else as the
// potentiometer's.
PartCandidate candidate_of(const CandidatePart &part, const DesignParts &parts, double factor,
                           double score, double travel) {
  const BuildValues &b = parts.build;
  // The sustain knob: R4, the share of R3+R4 under its wiper at the setting.
  const double pair =
      part.kind == PartKind::sustain_mark
          ? b.r3r4 * (b.r4_min_position + travel * (b.r4_max_position - b.r4_min_position))
          : b.*(part.value);
  PartCandidate c{part.part, part.label,    pair,   pair * factor,
                  pair,      pair * factor, factor, part.kind == PartKind::fixed,
                  score,     travel};
  if (part.kind == PartKind::knob) {
    const PotPart &pot = parts.pots[part.pot];
    const double effective = parts.build.*(part.value) * factor;
    if (const std::optional<double> parallel = parallel_to_buy(pot);
        parallel && effective < pot.pot) {
      c.design = *parallel;
      c.estimate = pot.pot * effective / (pot.pot - effective);
      c.resistor = true;
    } else {
      c.design = pot.pot;
      c.estimate = pot.pot * factor;
    }
  }
  return c;
}

} // namespace

Diagnosis diagnose(const FittedStages &fit, const DesignParts &parts, const TimerModel &model,
                   KnobGuess guess) {
  const BuildValues &design = parts.build;
  const Scored none = score_part(fit, design, model, nullptr, guess);
  Diagnosis diagnosis{};
  diagnosis.none_score = none.score;
  diagnosis.travel = none.travel;
  const KnobSetting setting = guess == KnobGuess::unknown
                                  ? knob_travel(design, none.travel)
                                  : knob_setting(design, guess == KnobGuess::at_max);
  for (const CandidatePart &part : kCandidateParts) {
    if (guess != KnobGuess::unknown && !seen_at(part, design, model, setting)) {
      continue;
    }
    const Scored moved = score_part(fit, design, model, &part, guess);
    if (moved.score < none.score - kNamedImprovement) {
      diagnosis.candidates.push_back(
          candidate_of(part, parts, moved.factor, moved.score, moved.travel));
    }
  }
  std::stable_sort(
      diagnosis.candidates.begin(), diagnosis.candidates.end(),
      [](const PartCandidate &a, const PartCandidate &b) { return a.score < b.score; });
  // The others only while they explain the capture about as well as the
  // first: not three standard deviations worse.
  if (!diagnosis.candidates.empty()) {
    const double best = diagnosis.candidates.front().score;
    std::erase_if(diagnosis.candidates,
                  [&](const PartCandidate &c) { return c.score > best + kNamedImprovement; });
  }
  diagnosis.good = diagnosis.candidates.empty();
  if (!diagnosis.candidates.empty()) {
    diagnosis.travel = diagnosis.candidates[0].travel;
  }
  return diagnosis;
}

} // namespace diagnosis
