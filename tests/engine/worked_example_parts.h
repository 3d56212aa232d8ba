#pragma once

// The worked example (README.md; its parts in docs/calculator.md), generated,
// and the parts of it in a series, with the level-2 dialog's template ratings.

#include "engine/design_parts.h"
#include "engine/generate_values.h"
#include "tests/engine/table_form.h"

inline constexpr PotRatings kTemplateRatings{10000, 50000, 10000};

inline EngineState generated_worked_example() {
  EngineState state;
  TableForm dialog = main_dialog_with_worked_example();
  generate_values(state, dialog);
  return state;
}

inline DesignParts parts_of(const EngineState &state, Series series = Series::e24) {
  return std::get<DesignParts>(design_parts(state.sheet, true, kTemplateRatings, series));
}
