/*
 * Reads the potentiometers' ratings and rejects any rating that is not above the maximum the sheet
 * asks for. It then computes each parallel resistor that brings its potentiometer at full travel
 * down to that maximum, and writes it.
 */
#include "engine/parallel_resistors.h"

#include <iterator>

#include "codepage/cp1252.h"
#include "engine/display_round.h"
#include "engine/formulas.h"
#include "engine/parse_value.h"
#include "engine/pot_fields.h"
#include "engine/text_buffer.h"

namespace {

constexpr const char *kCaption = "Stupide !";

} // namespace

int read_pot_values(EngineState &state, Form &dialog) {
  const TextBuffer buffer;
  if (buffer.get() == nullptr) {
    report_no_memory(dialog);
    return 1;
  }
  bool failed = false;
  for (const PotField &field : kPotFields) {
    if (dialog.read_field(field.control, buffer.get(), TextBuffer::kSize) == 0) {
      dialog.show_message(field.missing_message, kCaption);
      failed = true;
    } else {
      state.pots.*field.pot.rating = static_cast<double>(parse_value(buffer.get()));
    }
  }
  // Checked in the reverse order, R8 first; an empty field's rating is the one
  // it kept from an earlier pass.
  for (auto field = std::rbegin(kPotFields); field != std::rend(kPotFields); ++field) {
    // An equal rating is rejected too, because parallel_for divides by rating minus maximum, which
    // is zero there and negative below. With maximum 80 kΩ and rating 100 kΩ, the resistor is 80 k
    // × 100 k / 20 k = 400 kΩ, and 400 k ∥ 100 k is 80 kΩ.
    if (state.sheet.*field->pot.maximum >= state.pots.*field->pot.rating) {
      dialog.show_message(field->too_weak_message, kCaption);
      failed = true;
    }
  }
  // One closing message comes after all the individual ones.
  if (failed) {
    dialog.show_message("Rêgles les problèmes on verra après..."_cp1252, "Echec...");
    return 1;
  }
  return 0;
}

void compute_parallel_resistors(EngineState &state, Form &dialog) {
  if (read_pot_values(state, dialog) != 0) {
    return;
  }
  for (const Potentiometer &pot : kPotentiometers) {
    const double maximum = state.sheet.*pot.maximum;
    const double rating = state.pots.*pot.rating;
    state.pots.*pot.parallel = static_cast<double>(parallel_for(maximum, rating));
  }
  for (const PotField &field : kPotFields) {
    dialog.write_field(field.parallel_control,
                       display_round(state.pots.*field.pot.parallel).c_str());
  }
  dialog.show_message("Vos valeurs jeune padawan", "Victoire");
}
