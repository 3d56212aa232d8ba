#include "engine/verify_values.h"

#include "codepage/cp1252.h"
#include "engine/extended.h"
#include "engine/formulas.h"
#include "engine/read_design_sheet.h"

#include <initializer_list>
#include <span>

namespace {

constexpr const char *kWrong = "Echec !";
constexpr const char *kImplausible = "Echec...";

// One check of a pass. A tolerance check judges a typed resistor against its
// expected value: it fails outside expected ± tolerance, both ends included in
// the pass. A plausibility check of the cahier des charges fails when its
// condition holds.
struct Check {
  double DesignSheet::*typed; // nullptr for a plausibility check
  Extended (*expected)(const DesignSheet &);
  double tolerance; // ohms
  bool (*implausible)(const DesignSheet &);
  const char *message;
  const char *caption;

  bool fails(const DesignSheet &sheet) const {
    if (typed == nullptr) {
      return implausible(sheet);
    }
    const double value = sheet.*typed;
    const Extended expectation = expected(sheet);
    return value > expectation + tolerance || value < expectation - tolerance;
  }
};

constexpr Check tolerance_check(double DesignSheet::*typed,
                                Extended (*expected)(const DesignSheet &), double tolerance,
                                const char *message) {
  return {typed, expected, tolerance, nullptr, message, kWrong};
}

constexpr Check plausibility_check(bool (*implausible)(const DesignSheet &), const char *message,
                                   const char *caption) {
  return {nullptr, nullptr, 0, implausible, message, caption};
}

// Each resistor is judged with the student's own values of the ones it
// depends on: R8 Max with the typed R9, R6 Max with the typed R7, and so on.
constexpr Check kChecksOfTypedValues[] = {
    tolerance_check(
        &DesignSheet::r9,
        [](const DesignSheet &s) { return five_tau_resistance(s.release_min, s.c); }, 1000,
        "Mauvais calcul pour R9..."),
    tolerance_check(
        &DesignSheet::r8_max,
        [](const DesignSheet &s) { return five_tau_resistance(s.release_max, s.c) - s.r9; }, 1000,
        "Mauvais calcul pour R8..."),
    tolerance_check(
        &DesignSheet::r7, [](const DesignSheet &s) { return attack_resistance(s.attack_min, s.c); },
        1000, "Mauvais calcul pour R7..."),
    tolerance_check(
        &DesignSheet::r6_max,
        [](const DesignSheet &s) { return attack_resistance(s.attack_max, s.c) - s.r7; }, 1000,
        "Mauvais calcul pour R6..."),
    plausibility_check([](const DesignSheet &s) { return s.r7 < 0 && s.r6_max < 0; },
                       "Les valeurs sont négatives"_cp1252, "Probleme Attack Time"),
    plausibility_check([](const DesignSheet &s) { return s.vcc < 0; }, "Vcc est négatif..."_cp1252,
                       kImplausible),
    plausibility_check(
        [](const DesignSheet &s) { return s.sustain_min > s.vcc || s.sustain_max > s.vcc; },
        "Vcc est trop petit pour générer le sustain level..."_cp1252, kImplausible),
    plausibility_check([](const DesignSheet &s) { return s.vd > s.vcc; },
                       "C'est pas avec une diode pareille que tu va faire marcher le montage !",
                       kImplausible),
    plausibility_check([](const DesignSheet &s) { return s.vd < 0; },
                       "Depuis quand une diode à une tension négative ?"_cp1252, kImplausible),
    plausibility_check(
        [](const DesignSheet &s) {
          return s.sustain_min < 0 || s.sustain_max < 0 || s.sustain_min > s.sustain_max;
        },
        "Incohérence dans les valeurs de sustain level"_cp1252, kImplausible),
    tolerance_check(
        &DesignSheet::r4_min, [](const DesignSheet &s) { return r4_for_sustain(s, s.sustain_min); },
        75, "Mauvais calcul pour R4 Min..."),
    tolerance_check(
        &DesignSheet::r4_max, [](const DesignSheet &s) { return r4_for_sustain(s, s.sustain_max); },
        75, "Mauvais calcul pour R4 Max..."),
};

// Judged after the Thevenin step has been made from the typed R4 Min and R4 Max.
constexpr Check kChecksOfDecay[] = {
    tolerance_check(
        &DesignSheet::r2,
        [](const DesignSheet &s) { return five_tau_resistance(s.decay_min, s.c) - s.rth_low; }, 200,
        "Mauvais calcul pour R2..."),
    tolerance_check(
        &DesignSheet::r1_max,
        [](const DesignSheet &s) {
          return five_tau_resistance(s.decay_max, s.c) - s.r2 - s.rth_high;
        },
        300, "Mauvais calcul pour R1..."),
};

bool run_checks(const DesignSheet &sheet, Form &dialog, const auto &checks) {
  bool failed = false;
  for (const Check &check : checks) {
    if (check.fails(sheet)) {
      dialog.show_message(check.message, check.caption);
      failed = true;
    }
  }
  return failed;
}

} // namespace

std::optional<TypedValueVerdict> typed_value_verdict(const DesignSheet &sheet,
                                                     double DesignSheet::*typed) {
  for (const std::span<const Check> checks :
       {std::span<const Check>(kChecksOfTypedValues), std::span<const Check>(kChecksOfDecay)}) {
    for (const Check &check : checks) {
      if (check.typed == typed) {
        return TypedValueVerdict{static_cast<double>(check.expected(sheet)), check.tolerance,
                                 !check.fails(sheet)};
      }
    }
  }
  return std::nullopt;
}

void verify_values(EngineState &state, Form &dialog) {
  if (state.values_generated == 1) {
    dialog.show_message(
        "Tu viens de générer patate ! Et c'est pas cette PRO RELEASE qui "
        "fabriquera de fausses valeurs...\n"
        "Entre donc tes résultats que je puisse te dire qu'il ne sont pas bon..."_cp1252,
        "You fool...");
    return;
  }
  // A failed reading does not stop the checks: they judge what the sheet holds.
  bool failed = read_design_sheet(state, dialog, ReadingMode::verification) != 0;
  failed |= run_checks(state.sheet, dialog, kChecksOfTypedValues);
  thevenin_step(state.sheet);
  failed |= run_checks(state.sheet, dialog, kChecksOfDecay);
  if (failed) {
    dialog.show_message("Tu as quelques erreurs à revoir jeune padawan !"_cp1252, "PRO RELEASE !");
  } else {
    dialog.show_message("Rien d'incohérent n'a été détécté"_cp1252,
                        "You want a pro release ? Ostrid made it for you...");
  }
}
