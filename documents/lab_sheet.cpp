#include "documents/lab_sheet.h"
#include "documents/xml_text.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <map>
#include <optional>

#include "documents/envelope_figure.h"
#include "documents/svg_figure.h"
#include "engine/display_round.h"
#include "engine/formulas.h"
#include "engine/timer_models.h"
#include "engine/verify_values.h"
#include "wording/engineering_text.h"

namespace {

// A piece of a formula, written twice: as plain text and as MathML.
struct Math {
  std::string text;
  std::string ml;
};

std::string escaped(const std::string &text) { return xml_escaped(text); }

Math name(const std::string &text) { return {text, "<mi>" + escaped(text) + "</mi>"}; }
Math number(const std::string &text) { return {text, "<mn>" + escaped(text) + "</mn>"}; }
Math op(const std::string &text) { return {text, "<mo>" + escaped(text) + "</mo>"}; }

// A quantity with its unit: "10 µF" as a number and its unit.
Math quantity(const std::string &with_unit) {
  const std::size_t space = with_unit.rfind(' ');
  if (space == std::string::npos) {
    return number(with_unit);
  }
  // The unit upright and joined to its number by a no-break space, as in the
  // text around the formulas.
  return {with_unit, "<mrow><mn>" + escaped(with_unit.substr(0, space)) + "</mn><mtext>&#xA0;" +
                         escaped(with_unit.substr(space + 1)) + "</mtext></mrow>"};
}

Math row(std::initializer_list<Math> parts) {
  Math joined{"", "<mrow>"};
  for (const Math &part : parts) {
    joined.text += (joined.text.empty() ? "" : " ") + part.text;
    joined.ml += part.ml;
  }
  joined.ml += "</mrow>";
  return joined;
}

Math parens(const Math &inside) {
  return {"(" + inside.text + ")", "<mrow><mo>(</mo>" + inside.ml + "<mo>)</mo></mrow>"};
}

// A fraction; in plain text, a compound denominator goes in parentheses.
Math fraction(const Math &top, const Math &bottom, bool compound_top = false) {
  const std::string top_text = compound_top ? "(" + top.text + ")" : top.text;
  const bool compound_bottom = bottom.text.find(' ') != std::string::npos;
  return {top_text + " / " + (compound_bottom ? "(" + bottom.text + ")" : bottom.text),
          "<mfrac>" + top.ml + bottom.ml + "</mfrac>"};
}

CalculationStep step(const Math &target, const Math &formula, const Math &numbers,
                     const std::string &result) {
  const Math whole = row({target, op("="), formula, op("="), numbers, op("="), quantity(result)});
  return {whole.text, "<math display=\"block\">" + whole.ml + "</math>", {}};
}

// The values as the student typed them, and intermediate results with
// enough digits to be worked again by hand.
Math ohms(double value) { return quantity(format_ohms(value, 6)); }
Math seconds(double value) { return quantity(format_seconds(value, 6)); }
Math volts(double value) { return quantity(format_volts(value, 6)); }
Math farads(double value) { return quantity(format_farads(value, 6)); }
std::string shown(double ohms) { return display_round(ohms) + " Ω"; }

// A step whose result is the value of its own formula. The sheet may hold the
// student's own value instead (typed for "Vérifier"): when it is not the
// formula's, the step gives the formula's, then the typed one and how the
// verification judged it, and never an equation that does not hold.
CalculationStep worked_step(const DesignSheet &s, const Math &target, const Math &formula,
                            const Math &numbers, Extended computed, double DesignSheet::*field) {
  const double value = static_cast<double>(computed);
  const double typed = s.*field;
  if (!(std::abs(value - typed) > 1e-9 * std::abs(typed)) || shown(value) == shown(typed)) {
    return step(target, formula, numbers, shown(typed));
  }
  CalculationStep worked = step(target, formula, numbers, shown(value));
  worked.typed = "Tu as mis " + shown(typed);
  if (const std::optional<TypedValueVerdict> verdict = typed_value_verdict(s, field)) {
    worked.typed +=
        std::string(verdict->within ? " : « Vérifier » l'accepte" : " : « Vérifier » le refuse") +
        " (à " + format_ohms(verdict->tolerance) + " près).";
  } else {
    worked.typed += ".";
  }
  worked.text += " (" + worked.typed + ")";
  return worked;
}

Math times(const Math &a, const Math &b) { return row({a, op("×"), b}); }

const Math kFive = number("5");
const Math kLn3 = number(format_decimal(kAttackTimeConstants, 9));

// time / (k C), with the numbers put in.
Math over_time_constants(const Math &k, const std::string &time_name) {
  return fraction(name(time_name), row({k, name("C")}));
}
Math over_time_constants(const Math &k, double time, double c) {
  return fraction(seconds(time), times(k, farads(c)));
}

Math thevenin(const std::string &mark) {
  const Math r4 = name(mark);
  return fraction(row({r4, parens(row({name("R3"), op("+"), name("R5")}))}),
                  row({name("R3+R4"), op("+"), name("R5")}));
}

Math thevenin_numbers(const DesignSheet &s, double r4, double r3) {
  return fraction(row({ohms(r4), op("×"), parens(row({ohms(r3), op("+"), ohms(s.r5)}))}),
                  row({ohms(s.r3r4), op("+"), ohms(s.r5)}));
}

} // namespace

std::vector<CalculationStep> calculation_steps(const DesignSheet &s, PotRatings ratings) {
  std::vector<CalculationStep> steps;
  steps.push_back(worked_step(s, name("R9"), over_time_constants(kFive, "Release min"),
                              over_time_constants(kFive, s.release_min, s.c),
                              five_tau_resistance(s.release_min, s.c), &DesignSheet::r9));
  steps.push_back(
      worked_step(s, name("R8 Max"),
                  row({over_time_constants(kFive, "Release max"), op("−"),
                       over_time_constants(kFive, "Release min")}),
                  row({over_time_constants(kFive, s.release_max, s.c), op("−"),
                       over_time_constants(kFive, s.release_min, s.c)}),
                  five_tau_resistance(s.release_max, s.c) - five_tau_resistance(s.release_min, s.c),
                  &DesignSheet::r8_max));
  steps.push_back(worked_step(s, name("R7"), over_time_constants(kLn3, "Attack min"),
                              over_time_constants(kLn3, s.attack_min, s.c),
                              attack_resistance(s.attack_min, s.c), &DesignSheet::r7));
  steps.push_back(worked_step(
      s, name("R6 Max"), row({over_time_constants(kLn3, "Attack max"), op("−"), name("R7")}),
      row({over_time_constants(kLn3, s.attack_max, s.c), op("−"), ohms(s.r7)}),
      attack_resistance(s.attack_max, s.c) - s.r7, &DesignSheet::r6_max));
  const auto r4_step = [&](const char *target, const char *level_name, double level,
                           double DesignSheet::*r4) {
    steps.push_back(
        worked_step(s, name(target),
                    fraction(row({parens(row({name(level_name), op("−"), name("Vd")})),
                                  parens(row({name("R3+R4"), op("+"), name("R5")}))}),
                             name("Vcc")),
                    fraction(row({parens(row({volts(level), op("−"), volts(s.vd)})), op("×"),
                                  parens(row({ohms(s.r3r4), op("+"), ohms(s.r5)}))}),
                             volts(s.vcc)),
                    r4_for_sustain(s, level), r4));
  };
  r4_step("R4 Min", "Sustain min", s.sustain_min, &DesignSheet::r4_min);
  r4_step("R4 Max", "Sustain max", s.sustain_max, &DesignSheet::r4_max);
  // The divider seen from its tap (Thévenin), with R3 = R3+R4 − R4 at each
  // mark: the lower of the two is Rth bas, the one the shortest decay goes
  // through, whichever mark gives it.
  const struct {
    const char *mark;
    double r4, r3, rth;
  } marks[] = {{"R4 Min", s.r4_min, s.r3_at_r4_min, s.rth_at_r4_min},
               {"R4 Max", s.r4_max, s.r3_at_r4_max, s.rth_at_r4_max}};
  const int low = s.rth_at_r4_min > s.rth_at_r4_max ? 1 : 0; // as thevenin_step orders them
  const struct {
    const char *target;
    int mark;
  } ends[] = {{"Rth bas", low}, {"Rth haut", 1 - low}};
  for (const auto &end : ends) {
    const auto &mark = marks[end.mark];
    steps.push_back(step(name(end.target), thevenin(mark.mark),
                         thevenin_numbers(s, mark.r4, mark.r3), format_ohms(mark.rth, 6)));
  }
  steps.push_back(worked_step(
      s, name("R2"), row({over_time_constants(kFive, "Decay min"), op("−"), name("Rth bas")}),
      row({over_time_constants(kFive, s.decay_min, s.c), op("−"), ohms(s.rth_low)}),
      five_tau_resistance(s.decay_min, s.c) - s.rth_low, &DesignSheet::r2));
  steps.push_back(worked_step(s, name("R1 Max"),
                              row({over_time_constants(kFive, "Decay max"), op("−"), name("R2"),
                                   op("−"), name("Rth haut")}),
                              row({over_time_constants(kFive, s.decay_max, s.c), op("−"),
                                   ohms(s.r2), op("−"), ohms(s.rth_high)}),
                              five_tau_resistance(s.decay_max, s.c) - s.r2 - s.rth_high,
                              &DesignSheet::r1_max));
  // Level 2: the resistor beside each potentiometer.
  const struct {
    const char *target, *maximum_name, *pot_name;
    double maximum, pot;
  } pots[] = {{"R1 ∥", "R1 Max", "Potard R1", s.r1_max, ratings.r1},
              {"R6 ∥", "R6 Max", "Potard R6", s.r6_max, ratings.r6},
              {"R8 ∥", "R8 Max", "Potard R8", s.r8_max, ratings.r8}};
  for (const auto &pot : pots) {
    steps.push_back(step(name(pot.target),
                         fraction(row({name(pot.maximum_name), op("×"), name(pot.pot_name)}),
                                  row({name(pot.pot_name), op("−"), name(pot.maximum_name)}), true),
                         fraction(row({ohms(pot.maximum), op("×"), ohms(pot.pot)}),
                                  row({ohms(pot.pot), op("−"), ohms(pot.maximum)}), true),
                         shown(static_cast<double>(parallel_for(pot.maximum, pot.pot)))));
  }
  return steps;
}

std::vector<Measurement> bench_measurements(const MonteCarlo &bench, const MonteCarlo &formulas) {
  struct Row {
    const char *what;
    Stage stage;
    Percentiles MonteCarloStage::*end;
  };
  static constexpr Row kRows[] = {
      {"Attack, potards au minimum", Stage::attack, &MonteCarloStage::min},
      {"Attack, potards au maximum", Stage::attack, &MonteCarloStage::max},
      {"Decay, potards au minimum", Stage::decay, &MonteCarloStage::min},
      {"Decay, potards au maximum", Stage::decay, &MonteCarloStage::max},
      {"Sustain, R3+R4 sur R4 Min", Stage::sustain, &MonteCarloStage::min},
      {"Sustain, R3+R4 sur R4 Max", Stage::sustain, &MonteCarloStage::max},
      {"Release, potards au minimum", Stage::release, &MonteCarloStage::min},
      {"Release, potards au maximum", Stage::release, &MonteCarloStage::max},
  };
  std::vector<Measurement> rows;
  for (const Row &row : kRows) {
    const int stage = static_cast<int>(row.stage);
    rows.push_back({row.what, row.stage, row.end == &MonteCarloStage::max,
                    bench.stages[stage].*row.end, formulas.stages[stage].*row.end});
  }
  return rows;
}

std::string lab_sheet_of(const DesignSheet &sheet, const DesignParts &parts,
                         const std::string &version, const std::string &date, bool robust,
                         const SimulationRunner &simulate, const TimerModel *timer,
                         SheetEdition edition, const RobustDesign *kept,
                         const MeasurementOnSheet *measurement) {
  ToleranceSettings settings;
  settings.timer = timer;
  const WorstCase worst = worst_case(parts, sheet, settings);
  const MonteCarlo monte = monte_carlo(parts, sheet, settings);
  const Envelope shape = envelope(parts.build, default_gate(parts.build));
  std::optional<SimulationOutcome> simulation;
  if (simulate) {
    // The bipolar 555 a student's kit holds, over the plot's whole length.
    simulation = simulate({parts.build, timer_model("ne555"), shape.gate, shape.duration});
  }
  // On the bench: the 555 the design was made for, or the kit's bipolar one,
  // its sustain knob set for the sheet's levels.
  const TimerModel *bench_timer = timer ? timer : timer_model("ne555");
  DesignParts bench_parts = parts;
  if (!timer) {
    place_sustain_marks(bench_parts, sheet, *bench_timer);
  }
  ToleranceSettings bench_settings = settings;
  bench_settings.timer = bench_timer;
  const MonteCarlo bench = timer ? monte : monte_carlo(bench_parts, sheet, bench_settings);
  const MonteCarlo formulas = timer ? monte_carlo(parts, sheet, ToleranceSettings{}) : monte;
  LabSheet lab{sheet, parts,   settings, worst,  monte,
               shape, version, date,     robust, simulation ? &*simulation : nullptr};
  lab.bench_timer = bench_timer;
  lab.bench = &bench;
  lab.formulas = &formulas;
  lab.bench_parts = &bench_parts;
  lab.edition = edition;
  lab.kept = robust ? kept : nullptr;
  lab.measurement = measurement;
  std::optional<Result<RobustDesign>> offered;
  if (!robust && monte.covers_share < kFewestGoodBuilds) {
    // The program's defaults in the sheet's series, as "Pièces normalisées"
    // opens with them.
    RobustRequest request;
    request.series = parts.series;
    offered = robust_design(sheet, true, parts.ratings, request);
    lab.offered = &*offered;
  }
  return lab_sheet_html(lab);
}

std::string lab_sheet_date() {
  std::time_t now = std::time(nullptr);
  if (const char *epoch = std::getenv("SOURCE_DATE_EPOCH")) {
    char *end = nullptr;
    const long long seconds = std::strtoll(epoch, &end, 10);
    if (end != epoch && *end == '\0' && seconds >= 0) {
      now = static_cast<std::time_t>(seconds);
    }
  }
  std::tm day{};
#ifdef _WIN32
  gmtime_s(&day, &now);
#else
  gmtime_r(&now, &day);
#endif
  char text[32];
  std::snprintf(text, sizeof text, "%02d/%02d/%04d", day.tm_mday, day.tm_mon + 1,
                day.tm_year + 1900);
  return text;
}
