#include "shell/design_session.h"

#include "shell/program_state.h"

namespace {
bool g_computed = false;
constexpr Series kFirstSeries = Series::e24; // the one every shop has
Series g_series = kFirstSeries;

// The level-2 template's "10k", "50k" and "10k".
constexpr PotRatings kTemplateRatings = {10e3, 50e3, 10e3};
} // namespace

bool design_computed() { return g_computed; }
void note_design_computed() { g_computed = true; }
void forget_design_session() {
  g_computed = false;
  g_series = kFirstSeries;
}

Series design_series() { return g_series; }
void choose_design_series(Series series) { g_series = series; }

PotRatings design_ratings() {
  return pot_ratings_for_parts(program_state().pots, kTemplateRatings);
}

std::variant<DesignParts, PartsRefusal> current_parts(Series series) {
  return design_parts(program_state().sheet, g_computed, design_ratings(), series);
}
