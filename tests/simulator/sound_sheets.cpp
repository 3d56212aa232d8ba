#include "tests/simulator/sound_sheets.h"

#include <cstdio>
#include <random>
#include <stdexcept>
#include <string>
#include <utility>

#include "engine/formulas.h"
#include "engine/generate_values.h"
#include "tests/engine/table_form.h"

namespace {

std::string typed(double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%.15f", value);
  return text;
}

DesignSheet generated(TableForm dialog) {
  EngineState state;
  state.values_generated = 0;
  generate_values(state, dialog);
  if (state.values_generated != 1) {
    throw std::runtime_error("the sheet did not generate: " + dialog.events.back());
  }
  return state.sheet;
}

} // namespace

SoundSheet worked_example_sheet() {
  return {"exemple", generated(main_dialog_with_worked_example())};
}

std::vector<SoundSheet> random_sound_sheets(int count, unsigned seed) {
  std::mt19937_64 random(seed);
  const auto between = [&](double low, double high) {
    return std::uniform_real_distribution<double>(low, high)(random);
  };
  std::vector<SoundSheet> sheets;
  while (static_cast<int>(sheets.size()) < count) {
    const double vcc = between(5, 15), vd = between(0.4, 0.8), r3r4 = between(5e3, 1e5);
    const double r5 = std::max(between(0.05, 1) * r3r4, vcc / 0.0149 - r3r4);
    const double top = std::min(vd + vcc * r3r4 / (r3r4 + r5), 0.6 * vcc);
    if (top < vd + 0.5) {
      continue;
    }
    const double sustain_min = between(vd + 0.2, top), sustain_max = between(sustain_min, top);
    const double attack = between(0.005, 0.3), decay = between(0.01, 0.3),
                 release = between(0.01, 0.3);
    const std::pair<int, double> fields[] = {
        {204, vcc},
        {141, vd},
        {49245, between(1e-6, 1e-4)},
        {45149, r3r4},
        {229, r5},
        {2645, attack},
        {2650, attack * between(1.5, 4)},
        {3557, decay},
        {3562, decay * between(2, 4)},
        {293, sustain_min},
        {298, sustain_max},
        {3669, release},
        {3674, release * between(1.5, 4)},
    };
    TableForm dialog = main_dialog_at_start();
    for (const auto &[control, value] : fields) {
      dialog.type(control, typed(value));
    }
    DesignSheet sheet = generated(dialog);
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
