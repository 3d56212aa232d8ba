/*
 * Builds random design sheets for suites that run over many of them. Figures are drawn from the
 * suite's spans, typed as text into a fresh main dialog and passed through generate_values, the
 * same path a student's entry takes. draw_figures takes every draw from the one generator in a
 * fixed order, so a seed fixes the sheets. random_sound_sheet keeps a draw only when generation
 * set values_generated to 1.
 */
#include "tests/engine/random_sheets.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "engine/generate_values.h"
#include "resources/resource_ids.h"
#include "tests/engine/table_form.h"

std::string typed(double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%.15f", value);
  return text;
}

double between(std::mt19937_64 &random, double low, double high) {
  return std::uniform_real_distribution<double>(low, high)(random);
}

GeneratedSheet generate_sheet(const SoundFigures &figures) {
  const std::pair<int, double> fields[] = {
      {IDC_VCC, figures.vcc},
      {IDC_VD, figures.vd},
      {IDC_C, figures.c},
      {IDC_R3R4, figures.r3r4},
      {IDC_R5, figures.r5},
      {IDC_ATTACK_MIN, figures.attack_min},
      {IDC_ATTACK_MAX, figures.attack_max},
      {IDC_DECAY_MIN, figures.decay_min},
      {IDC_DECAY_MAX, figures.decay_max},
      {IDC_SUSTAIN_MIN, figures.sustain_min},
      {IDC_SUSTAIN_MAX, figures.sustain_max},
      {IDC_RELEASE_MIN, figures.release_min},
      {IDC_RELEASE_MAX, figures.release_max},
  };
  TableForm dialog = main_dialog_at_start();
  for (const auto &[control, value] : fields) {
    dialog.type(control, typed(value));
  }
  GeneratedSheet generated;
  generated.state.values_generated = 0;
  generate_values(generated.state, dialog);
  // An empty last_event means the dialog was told nothing.
  generated.last_event = dialog.events.empty() ? std::string() : dialog.events.back();
  return generated;
}

std::optional<SoundFigures> draw_figures(std::mt19937_64 &random, const SheetDraw &draw) {
  const auto in = [&](Span span) { return between(random, span.low, span.high); };
  const double vcc = in(draw.vcc), vd = in(draw.vd), r3r4 = in(draw.r3r4);
  // The second bound keeps Vcc / (R3+R4 + R5) at or under 0.0149 A. With Vcc 15 and R3+R4 500, R5
  // must be at least 15 / 0.0149 − 500 ≈ 506.7.
  const double r5 = std::max(in(draw.r5_share) * r3r4, vcc / 0.0149 - r3r4);
  // The top is Vd plus the share of Vcc that the divider puts across R3+R4, capped by the suite's
  // ceiling.
  const double top = std::min(vd + vcc * r3r4 / (r3r4 + r5), draw.sustain_ceiling(vcc));
  // Returning here has consumed only four draws from the generator, so the next sheet's figures
  // depend on where this one stopped.
  if (!(top > vd + draw.least_window)) {
    return std::nullopt;
  }
  const double sustain_min = between(random, vd + draw.sustain_floor, top);
  const double sustain_max = between(random, sustain_min, top);
  const double attack = in(draw.attack), decay = in(draw.decay), release = in(draw.release);
  // Drawn in the order written: C, then the three ratios.
  return SoundFigures{
      .vcc = vcc,
      .vd = vd,
      .c = in(draw.c),
      .r3r4 = r3r4,
      .r5 = r5,
      .attack_min = attack,
      .attack_max = attack * in(draw.attack_ratio),
      .decay_min = decay,
      .decay_max = decay * in(draw.decay_ratio),
      .sustain_min = sustain_min,
      .sustain_max = sustain_max,
      .release_min = release,
      .release_max = release * in(draw.release_ratio),
  };
}

std::optional<EngineState> random_sound_sheet(std::mt19937_64 &random, const SheetDraw &draw) {
  const std::optional<SoundFigures> figures = draw_figures(random, draw);
  if (!figures) {
    return std::nullopt;
  }
  GeneratedSheet generated = generate_sheet(*figures);
  if (generated.state.values_generated != 1) {
    return std::nullopt;
  }
  return generated.state;
}
