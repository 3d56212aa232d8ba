#pragma once

#include "engine/design_sheet.h"
#include "engine/form.h"

#include <optional>

// "Vérifier": reads the sheet with the eight resistors that the student typed,
// judges each against the formulas within its tolerance, runs the plausibility
// checks of the cahier des charges, and gives a verdict. Writes no field. Refuses
// to run right after a generation (values_generated at 1).
void verify_values(EngineState &state, Form &dialog);

// How "Vérifier" judges one resistor the sheet holds, as the student typed it:
// the value its check expects (worked out with the student's own values of
// the ones it depends on, and the Thévenin step made from the typed R4
// marks), the check's tolerance, and whether the typed value is within it.
// Nothing for a field no check judges.
struct TypedValueVerdict {
  double expected;  // ohms
  double tolerance; // ohms, either side
  bool within;
};
std::optional<TypedValueVerdict> typed_value_verdict(const DesignSheet &sheet,
                                                     double DesignSheet::*typed);
