#pragma once

#include "engine/design_sheet.h"
#include "engine/form.h"

// "Vérifier": reads the sheet with the eight resistors that the student typed,
// judges each against the formulas within its tolerance, runs the plausibility
// checks of the cahier des charges, and gives a verdict. Writes no field. Refuses
// to run right after a generation (values_generated at 1).
void verify_values(EngineState &state, Form &dialog);
