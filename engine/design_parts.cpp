#include "engine/design_parts.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <optional>
#include <utility>

#include "engine/design_conflicts.h"
#include "engine/extended.h"
#include "engine/formulas.h"
#include "engine/timer_ranges.h"
#include "wording/engineering_text.h"

namespace {

constexpr const char *kNothingComputed =
    "Pas de valeurs, pas de pièces ! Clique d'abord sur « Générer !!! » (ou fais vérifier tes "
    "valeurs par « Vérifier »), jeune padawan.";

// A refusal, and the requirements behind it when they explain it.
std::string with_conflict(std::string refusal, const DesignSheet &sheet, std::string_view part) {
  if (const std::optional<std::string> conflict = design_conflict(sheet, part)) {
    refusal += " " + *conflict;
  }
  return refusal;
}

// The resistance of the potentiometer's pair that a stage needs at full
// travel to reach its required maximum, with the fixed resistor as chosen:
// the achieved range turned around, with the very divider it uses.
Extended needed_effective(const DesignSheet &sheet, const BuildValues &build, Stage stage,
                          double fixed) {
  switch (stage) {
  case Stage::attack:
    return attack_resistance(sheet.attack_max, sheet.c) - fixed;
  case Stage::decay:
    return five_tau_resistance(sheet.decay_max, sheet.c) - fixed - divider_span(build).high;
  case Stage::release:
    return five_tau_resistance(sheet.release_max, sheet.c) - fixed;
  case Stage::sustain:
    break;
  }
  return 0;
}

std::optional<Refusal> check_sheet(const DesignSheet &sheet) {
  const auto positive = [](double value) { return std::isfinite(value) && value > 0; };
  if (!positive(sheet.c)) {
    return Refusal{"Le condensateur vaut " + format_farads(sheet.c) +
                   " : sans vrai condensateur, pas de temps et pas de pièces !"};
  }
  if (!positive(sheet.vcc)) {
    return Refusal{"Vcc vaut " + format_volts(sheet.vcc) +
                   " : sans alimentation, ton 555 ne fera pas grand-chose !"};
  }
  if (!positive(sheet.r3r4) || !std::isfinite(sheet.r5) || sheet.r5 < 0) {
    return Refusal{"Le potard R3+R4 et R5 doivent être des résistances positives. Idiot !"};
  }
  // R4 Min and R4 Max are marks on the R3+R4 potentiometer: they must lie on it.
  for (const auto &[mark, label] : {std::pair{sheet.r4_min, "R4 Min"}, {sheet.r4_max, "R4 Max"}}) {
    if (!std::isfinite(mark) || mark < 0 || mark > sheet.r3r4) {
      return Refusal{std::string(label) + " vaut " + format_ohms(mark) +
                     " : ce n'est pas une position du potard R3+R4 (0 à " +
                     format_ohms(sheet.r3r4) + ") !"};
    }
  }
  return std::nullopt;
}

// Why a potentiometer cannot stretch its stage to the required maximum.
std::string shortfall(const DesignSheet &sheet, const Potentiometer &row, double pot,
                      double effective, double needed) {
  const std::string head = "Le potard " + std::string(row.label) + " de " + format_ohms(pot) +
                           " est trop faible : pour atteindre " +
                           format_seconds(required_range(sheet, row.stage).max) + ", ";
  const std::string tail = ". Prends-en un plus gros au « Niveau 2 ! »";
  if (!std::isfinite(needed)) {
    return head + "il faudrait " + format_ohms(effective) +
           " au potard seul, sans rien en parallèle" + tail;
  }
  return head + "il faudrait " + format_ohms(needed) + " en parallèle, plus que les " +
         format_ohms(kLargestStandardOhms) + " des séries normalisées" + tail;
}

Result<PotPart> pot_part(const DesignSheet &sheet, const Potentiometer &row, double pot,
                         double fixed_chosen, Series series) {
  const double maximum = sheet.*row.maximum;
  const std::string label = std::string(row.label) + " Max";
  if (!std::isfinite(maximum) || !(maximum > 0)) {
    return Refusal{
        with_conflict(refusal_message({std::isnan(maximum) ? ValueRefusal::Reason::not_a_number
                                                           : ValueRefusal::Reason::not_positive,
                                       maximum},
                                      label),
                      sheet, row.name)};
  }
  if (!(pot > maximum) || !std::isfinite(pot)) {
    return Refusal{"Le potard " + std::string(row.label) +
                   " doit être plus puissant que la résistance maximum"};
  }
  PotPart part{};
  part.name = row.name;
  part.stage = row.stage;
  part.maximum = maximum;
  part.pot = pot;
  part.parallel = static_cast<double>(parallel_for(maximum, pot));
  auto lookup = look_up_standard(part.parallel, series);
  if (const ValueRefusal *refusal = std::get_if<ValueRefusal>(&lookup)) {
    return Refusal{
        refusal_message(*refusal, "La résistance en parallèle de " + std::string(row.label))};
  }
  part.lookup = std::get<StandardLookup>(lookup);

  const Extended effective = needed_effective(sheet, exact_build(sheet), row.stage, fixed_chosen);
  part.reaches = effective < pot;
  if (part.reaches) {
    part.needed = standard_or_value(static_cast<double>(parallel_for(effective, pot)), series);
    part.reaches = part.needed <= kLargestStandardOhms;
  } else {
    part.needed = INFINITY;
  }
  if (!part.reaches) {
    part.shortfall = shortfall(sheet, row, pot, static_cast<double>(effective), part.needed);
  }
  part.chosen = standard_at_or_above(part.needed, series);
  part.effective_max = static_cast<double>(in_parallel(pot, part.chosen));
  return part;
}

double deviation(double achieved, double required) {
  return (achieved - required) / required * 100;
}

// The verdict of a stage, and why when no part could mend it.
void judge(StageReport &report, const DesignParts &parts) {
  report.covers = covers(parts.ranges, report.stage, report.required);
  report.verdict = report.covers ? Verdict::covers : Verdict::misses;
  if (report.stage == Stage::sustain) {
    const double threshold = parts.ranges.threshold;
    const double highest = std::max(report.required.max, report.achieved.max);
    if (!(highest < threshold)) {
      report.verdict = Verdict::out_of_reach;
      report.reason = "Un sustain de " + format_volts(highest) +
                      " est hors de portée : la décroissance part du seuil du 555 (2/3 Vcc = " +
                      format_volts(threshold) +
                      ") et, par sa diode, ne peut que descendre. Vise en dessous !";
    }
    return;
  }
  for (std::size_t i = 0; i < std::size(kPotentiometers); ++i) {
    if (kPotentiometers[i].stage == report.stage && !parts.pots[i].reaches) {
      report.verdict = Verdict::pot_too_weak;
      report.reason = parts.pots[i].shortfall;
    }
  }
}

} // namespace

PotRatings pot_ratings_for_parts(const PotSheet &pots, PotRatings template_ratings) {
  PotRatings ratings = template_ratings;
  for (const Potentiometer &pot : kPotentiometers) {
    if (pots.*pot.rating != 0) {
      ratings.*pot.rating_for_parts = pots.*pot.rating;
    }
  }
  return ratings;
}

Result<DesignParts> design_parts(const DesignSheet &sheet, bool computed, PotRatings ratings,
                                 Series series) {
  if (!computed) {
    return Refusal{kNothingComputed};
  }
  if (std::optional<Refusal> refusal = check_sheet(sheet)) {
    return *refusal;
  }

  DesignParts parts{};
  parts.series = series;
  parts.ratings = ratings;
  parts.build = exact_build(sheet);
  for (std::size_t i = 0; i < std::size(kPotentiometers); ++i) {
    const Potentiometer &row = kPotentiometers[i];
    const double value = sheet.*row.fixed;
    auto lookup = look_up_standard(value, series);
    if (const ValueRefusal *refusal = std::get_if<ValueRefusal>(&lookup)) {
      return Refusal{
          with_conflict(refusal_message(*refusal, row.fixed_label), sheet, row.fixed_name)};
    }
    FixedPart &fixed = parts.fixed[i];
    fixed.name = row.fixed_name;
    fixed.stage = row.stage;
    fixed.value = value;
    fixed.lookup = std::get<StandardLookup>(lookup);
    fixed.chosen = fixed.lookup.below.ohms;

    auto pot = pot_part(sheet, row, ratings.*row.rating_for_parts, fixed.chosen, series);
    if (const Refusal *refusal = std::get_if<Refusal>(&pot)) {
      return *refusal;
    }
    parts.pots[i] = std::get<PotPart>(pot);
    parts.build.*row.fixed_in_build = fixed.chosen;
    parts.build.*row.effective_in_build = parts.pots[i].effective_max;
  }

  parts.note = judged_note(parts.build);
  judge_parts(parts, sheet);
  return parts;
}

void place_sustain_marks(DesignParts &parts, const DesignSheet &sheet, const TimerModel &timer) {
  place_sustain_marks(parts.build, required_range(sheet, Stage::sustain), timer, parts.note);
}

void judge_parts(DesignParts &parts, const DesignSheet &sheet, const TimerModel *timer) {
  parts.ranges = timer_build_ranges(parts.build, timer, parts.note);
  for (const StageName &name : kStageNames) {
    const Range required = required_range(sheet, name.stage);
    const Range achieved = parts.ranges[name.stage];
    StageReport &report = parts.stages[static_cast<int>(name.stage)];
    report = {name.stage,
              required,
              achieved,
              deviation(achieved.min, required.min),
              deviation(achieved.max, required.max),
              false,
              Verdict::misses,
              {}};
    judge(report, parts);
  }
}

const char *verdict_label(Verdict verdict) {
  switch (verdict) {
  case Verdict::covers:
    return "OK, ça passe";
  case Verdict::misses:
    return "RATÉ";
  case Verdict::out_of_reach:
    return "IMPOSSIBLE";
  case Verdict::pot_too_weak:
    return "POTARD TROP FAIBLE";
  }
  return "";
}
