#pragma once

// Cahiers des charges drawn at random for the suites that run over many of
// them: the thirteen figures a student types into the main dialog, typed
// there and generated as "Générer !!!" does.

#include <optional>
#include <random>
#include <string>

#include "engine/design_sheet.h"

// A figure as typed into a field, with every digit a double holds ("%.15f").
std::string typed(double value);

// A figure drawn uniformly between low and high.
double between(std::mt19937_64 &random, double low, double high);

// The main dialog's cahier des charges, in its reading order.
struct SoundFigures {
  double vcc, vd, c, r3r4, r5;
  double attack_min, attack_max, decay_min, decay_max;
  double sustain_min, sustain_max;
  double release_min, release_max;
};

// The figures typed into the main dialog as it opens, then generated: the
// engine's state (values_generated 1 when the generation went through) and
// the last thing the dialog was told, the generation's message.
struct GeneratedSheet {
  EngineState state;
  std::string last_event;
};
GeneratedSheet generate_sheet(const SoundFigures &figures);

// How a suite draws its sheets: each figure uniformly over its span, in the
// order of these fields.
struct Span {
  double low, high;
};
struct SheetDraw {
  Span vcc, vd, r3r4;
  // R5 as a share of R3+R4, raised where needed to keep the 555's discharge
  // under 14.9 mA.
  Span r5_share;
  // The sustain stays under the divider's top and under this, from Vcc.
  double (*sustain_ceiling)(double vcc);
  // No sheet, and nothing more drawn, when that top is not above Vd + this.
  double least_window;
  // The sustain's minimum is drawn from Vd + this up to that top, then its
  // maximum from the minimum up to it.
  double sustain_floor;
  // The shortest times, in seconds.
  Span attack, decay, release;
  Span c;
  // Each longest time over its shortest.
  Span attack_ratio, decay_ratio, release_ratio;
};

// The figures of one draw; none when the sustain has no room.
std::optional<SoundFigures> draw_figures(std::mt19937_64 &random, const SheetDraw &draw);

// One draw generated: the engine's state, or none when the draw gives no
// figures or the generation refuses them.
std::optional<EngineState> random_sound_sheet(std::mt19937_64 &random, const SheetDraw &draw);
