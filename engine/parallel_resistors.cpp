#include "parallel_resistors.h"

#include <iterator>

#include "cp1252.h"
#include "display_round.h"
#include "formulas.h"
#include "parse_value.h"
#include "pot_fields.h"
#include "text_buffer.h"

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
  for (const PotField &pot : kPotFields) {
    if (dialog.read_field(pot.control, buffer.get(), TextBuffer::kSize) == 0) {
      dialog.show_message(pot.missing_message, kCaption);
      failed = true;
    } else {
      state.pots.*pot.rating = static_cast<double>(parse_value(buffer.get()));
    }
  }
  // Checked in the reverse order, R8 first; an empty field's rating is the one
  // it kept from an earlier pass.
  for (auto pot = std::rbegin(kPotFields); pot != std::rend(kPotFields); ++pot) {
    if (state.sheet.*pot->maximum >= state.pots.*pot->rating) {
      dialog.show_message(pot->too_weak_message, kCaption);
      failed = true;
    }
  }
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
  for (const PotField &pot : kPotFields) {
    const double maximum = state.sheet.*pot.maximum;
    const double rating = state.pots.*pot.rating;
    state.pots.*pot.parallel = static_cast<double>(parallel_for(maximum, rating));
  }
  for (const PotField &pot : kPotFields) {
    dialog.write_field(pot.parallel_control, display_round(state.pots.*pot.parallel).c_str());
  }
  dialog.show_message("Vos valeurs jeune padawan", "Victoire");
}
