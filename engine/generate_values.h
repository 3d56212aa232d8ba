#pragma once

#include "engine/design_sheet.h"
#include "engine/form.h"

// "Générer !!!": reads the cahier des charges, computes the eight resistors in
// three groups (release, attack, sustain and decay), writes each into its
// field and reports the groups that cannot be made. A pass in which every
// group succeeds ends with the success message and sets values_generated.
void generate_values(EngineState &state, Form &dialog);
