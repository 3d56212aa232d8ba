#include "tests/simulator/sound_sheets.h"

#include <optional>
#include <random>
#include <stdexcept>
#include <string>

#include "engine/formulas.h"
#include "engine/generate_values.h"
#include "tests/engine/random_sheets.h"
#include "tests/engine/table_form.h"

namespace {

DesignSheet generated(TableForm dialog) {
  EngineState state;
  state.values_generated = 0;
  generate_values(state, dialog);
  if (state.values_generated != 1) {
    throw std::runtime_error("the sheet did not generate: " + dialog.events.back());
  }
  return state.sheet;
}

// Sheets whose sustain stays under 0.6 Vcc, with half a volt of room above Vd.
constexpr SheetDraw kWorkingCircuit{
    .vcc = {5, 15},
    .vd = {0.4, 0.8},
    .r3r4 = {5e3, 1e5},
    .r5_share = {0.05, 1},
    .sustain_ceiling = [](double vcc) { return 0.6 * vcc; },
    .least_window = 0.5,
    .sustain_floor = 0.2,
    .attack = {0.005, 0.3},
    .decay = {0.01, 0.3},
    .release = {0.01, 0.3},
    .c = {1e-6, 1e-4},
    .attack_ratio = {1.5, 4},
    .decay_ratio = {2, 4},
    .release_ratio = {1.5, 4},
};

} // namespace

SoundSheet worked_example_sheet() {
  return {"exemple", generated(main_dialog_with_worked_example())};
}

std::vector<SoundSheet> random_sound_sheets(int count, unsigned seed) {
  std::mt19937_64 random(seed);
  std::vector<SoundSheet> sheets;
  while (static_cast<int>(sheets.size()) < count) {
    const std::optional<SoundFigures> figures = draw_figures(random, kWorkingCircuit);
    if (!figures) {
      continue;
    }
    const GeneratedSheet generation = generate_sheet(*figures);
    if (generation.state.values_generated != 1) {
      throw std::runtime_error("the sheet did not generate: " + generation.last_event);
    }
    const DesignSheet &sheet = generation.state.sheet;
    // The decay formulas pair the shortest decay with the smaller divider
    // resistance: at the knob's ends that is the R4 Min mark's only when it
    // is the smaller. Other sheets are the formulas' own business.
    // R2 and R1 Max are written without a sign test: a negative one is no
    // circuit.
    if (sheet.rth_at_r4_min > sheet.rth_at_r4_max || sheet.r2 <= 0 || sheet.r1_max <= 0) {
      continue;
    }
    sheets.push_back({"aléatoire", sheet});
  }
  return sheets;
}
