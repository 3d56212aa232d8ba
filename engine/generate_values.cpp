/*
 * Turns a cahier des charges that has been read into resistor values. The release and attack
 * groups are both tried, and each reports its own failure. An unusable sustain stops the pass
 * before the sustain and decay group. The success message and values_generated come only when no
 * group failed. Each value is written, rounded for display, into the field that sheet_control
 * gives for it.
 */
#include "engine/generate_values.h"

#include "codepage/cp1252.h"
#include "engine/display_round.h"
#include "engine/extended.h"
#include "engine/formulas.h"
#include "engine/read_design_sheet.h"
#include "engine/sheet_fields.h"

namespace {

constexpr const char *kNegativeValues = "Les valeurs sont négatives"_cp1252;

void write_value(const DesignSheet &sheet, Form &dialog, double DesignSheet::*value) {
  dialog.write_field(sheet_control(value), display_round(sheet.*value).c_str());
}

// One value of a release or attack group, as computed, and where it is stored.
struct GroupValue {
  Extended computed;
  double DesignSheet::*stored;
};

// A release or attack group: a fixed resistor for the shortest time and a
// potentiometer for the rest. Both are stored, then written in the order
// given only when both are positive as computed, before rounding.
bool make_group(DesignSheet &sheet, Form &dialog, GroupValue first, GroupValue second,
                const char *failure_caption) {
  // Stored before the check, so a failing group still leaves its negative values in the sheet,
  // though not in the fields.
  sheet.*first.stored = static_cast<double>(first.computed);
  sheet.*second.stored = static_cast<double>(second.computed);
  // Written this way, a NaN fails too.
  if (!(first.computed > 0 && second.computed > 0)) {
    dialog.show_message(kNegativeValues, failure_caption);
    return false;
  }
  write_value(sheet, dialog, first.stored);
  write_value(sheet, dialog, second.stored);
  return true;
}

bool make_release_group(DesignSheet &sheet, Form &dialog) {
  const Extended r9 = five_tau_resistance(sheet.release_min, sheet.c);
  // With C 1 µF and release from 0.1 s to 1 s, r9 = 0.1 / 5e-6 = 20 kΩ and r8_max = 200 k − 20 k =
  // 180 kΩ.
  const Extended r8_max = five_tau_resistance(sheet.release_max, sheet.c) -
                          five_tau_resistance(sheet.release_min, sheet.c);
  return make_group(sheet, dialog, {r8_max, &DesignSheet::r8_max}, {r9, &DesignSheet::r9},
                    "Probleme Release Time");
}

bool make_attack_group(DesignSheet &sheet, Form &dialog) {
  const Extended r7 = attack_resistance(sheet.attack_min, sheet.c);
  const Extended r6_max = attack_resistance(sheet.attack_max, sheet.c) - r7;
  return make_group(sheet, dialog, {r7, &DesignSheet::r7}, {r6_max, &DesignSheet::r6_max},
                    "Probleme Attack Time");
}

// The sustain levels must sit above the diode drop on a positive supply.
bool report_unusable_sustain(const DesignSheet &sheet, Form &dialog) {
  // A NaN in any of them fails the test and gives the message.
  if (sheet.vcc > 0 && sheet.sustain_min > sheet.vd && sheet.sustain_max > sheet.vd) {
    return false;
  }
  dialog.show_message(kNegativeValues, "Erreur dans le cahier des charges");
  return true;
}

void make_sustain_and_decay_group(DesignSheet &sheet, Form &dialog) {
  sheet.r4_min = static_cast<double>(r4_for_sustain(sheet, sheet.sustain_min));
  sheet.r4_max = static_cast<double>(r4_for_sustain(sheet, sheet.sustain_max));
  write_value(sheet, dialog, &DesignSheet::r4_max);
  write_value(sheet, dialog, &DesignSheet::r4_min);

  thevenin_step(sheet);

  // The decay also runs through the divider's Thevenin resistance. The shortest decay takes
  // rth_low, the longest takes rth_high, and the fixed and variable resistors make up the rest.
  // These results are not checked and are written even when negative.
  const Extended r2 = five_tau_resistance(sheet.decay_min, sheet.c) - sheet.rth_low;
  const Extended r1_max = five_tau_resistance(sheet.decay_max, sheet.c) - r2 - sheet.rth_high;
  sheet.r2 = static_cast<double>(r2);
  sheet.r1_max = static_cast<double>(r1_max);
  write_value(sheet, dialog, &DesignSheet::r2);
  write_value(sheet, dialog, &DesignSheet::r1_max);
}

} // namespace

void generate_values(EngineState &state, Form &dialog) {
  if (read_design_sheet(state, dialog, ReadingMode::generation) != 0) {
    return;
  }
  DesignSheet &sheet = state.sheet;
  // The attack group runs even when the release group has failed, so both messages can appear.
  bool group_failed = !make_release_group(sheet, dialog);
  group_failed |= !make_attack_group(sheet, dialog);
  if (report_unusable_sustain(sheet, dialog)) {
    return;
  }
  make_sustain_and_decay_group(sheet, dialog);
  if (group_failed) {
    return;
  }
  dialog.show_message("Voilà vos valeurs jeune samourai !"_cp1252, "Enjoy this release !");
  state.values_generated = 1;
}
