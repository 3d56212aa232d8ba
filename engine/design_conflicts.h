#pragma once

// Why a resistor the generation computed is no part to buy, in the terms of
// the cahier des charges: which of its requirements conflict, and what to
// change. "Générer !!!" still writes such a value as its formulas give it
// (a negative R2 among them); everything that would sell parts for it says
// this instead.

#include <optional>
#include <string>
#include <string_view>

#include "engine/design_sheet.h"

// The conflict behind a part ("r2", "r1" for R1 Max, …) that the sheet's
// requirements make zero or negative; nothing when they do not explain it (a
// value the student typed for "Vérifier").
std::optional<std::string> design_conflict(const DesignSheet &sheet, std::string_view part);
