#include "engine/design_conflicts.h"

#include "engine/formulas.h"
#include "wording/engineering_text.h"

namespace {

std::string seconds(double value) { return format_seconds(value); }

// The time a resistance gives with C, five time constants.
double five_tau(double ohms, double c) { return kReleaseAndDecayTimeConstants * ohms * c; }

// One row a part: the resistance its requirements ask for, as the generation
// computes it, and what to say when that is no resistance.
struct ConflictRow {
  std::string_view part;
  Extended (*asked)(const DesignSheet &sheet);
  std::string (*why)(const DesignSheet &sheet);
};

const ConflictRow kConflicts[] = {
    {"r7", [](const DesignSheet &s) { return attack_resistance(s.attack_min, s.c); },
     [](const DesignSheet &s) {
       return "Attack min vaut " + seconds(s.attack_min) + " : il faut un temps plus long que 0 s.";
     }},
    {"r6",
     [](const DesignSheet &s) {
       return attack_resistance(s.attack_max, s.c) - attack_resistance(s.attack_min, s.c);
     },
     [](const DesignSheet &s) {
       return "Attack max (" + seconds(s.attack_max) + ") n'est pas plus long qu'Attack min (" +
              seconds(s.attack_min) +
              ") : le potard R6 n'aurait rien à ajouter. Allonge Attack max.";
     }},
    {"r9", [](const DesignSheet &s) { return five_tau_resistance(s.release_min, s.c); },
     [](const DesignSheet &s) {
       return "Release min vaut " + seconds(s.release_min) +
              " : il faut un temps plus long que 0 s.";
     }},
    {"r8",
     [](const DesignSheet &s) {
       return five_tau_resistance(s.release_max, s.c) - five_tau_resistance(s.release_min, s.c);
     },
     [](const DesignSheet &s) {
       return "Release max (" + seconds(s.release_max) + ") n'est pas plus long que Release min (" +
              seconds(s.release_min) +
              ") : le potard R8 n'aurait rien à ajouter. Allonge Release max.";
     }},
    {"r2", [](const DesignSheet &s) { return five_tau_resistance(s.decay_min, s.c) - s.rth_low; },
     [](const DesignSheet &s) {
       return "Decay min (" + seconds(s.decay_min) +
              ") est trop court pour ce diviseur : sa résistance de Thévenin seule (" +
              format_ohms(s.rth_low) + " à R4 Min) donne déjà " +
              seconds(five_tau(s.rth_low, s.c)) +
              ". Allonge Decay min, ou prends un potard R3+R4 et un R5 plus petits.";
     }},
    {"r1",
     [](const DesignSheet &s) {
       return five_tau_resistance(s.decay_max, s.c) - s.r2 - Extended(s.rth_high);
     },
     [](const DesignSheet &s) {
       return "Decay max (" + seconds(s.decay_max) +
              ") est trop court : R2 et le diviseur à R4 Max " + "donnent déjà " +
              seconds(five_tau(s.r2 + s.rth_high, s.c)) + ". Allonge Decay max.";
     }},
};

} // namespace

std::optional<std::string> design_conflict(const DesignSheet &sheet, std::string_view part) {
  for (const ConflictRow &row : kConflicts) {
    if (row.part == part && !(row.asked(sheet) > 0)) {
      return row.why(sheet);
    }
  }
  return std::nullopt;
}
