#pragma once

// What the new dialogs work from: the design as the last generation or
// verification left it, and the potentiometer ratings of the level-2 dialog.

#include "engine/design_parts.h"

#include <variant>

// Whether "Générer !!!" or "Vérifier" has run at least once, whatever it
// found: before that the sheet holds no design to buy parts for.
bool design_computed();
void note_design_computed();
// For the tests, which run the program several times in one process: the
// session as the program starts it.
void forget_design_session();

// The series last chosen in "Pièces normalisées" (E24 at first): the parts the
// tooltips name and the build the envelope plots.
Series design_series();
void choose_design_series(Series series);

// The ratings the level-2 calculator last read, or its template's.
PotRatings design_ratings();

std::variant<DesignParts, PartsRefusal> current_parts(Series series);
