#pragma once

#include "engine/design_sheet.h"
#include "engine/form.h"

// Reads the three potentiometer ratings of the level-2 dialog into the pot
// sheet and checks that each is greater than the maximum it must reach.
// Returns 0 when all is well (nothing shown), 1 after the summary message.
int read_pot_values(EngineState &state, Form &dialog);

// "Génére moi sa !!!": the resistor to put in parallel with each
// potentiometer so that, at its full value, the pair equals the maximum that
// the main dialog last stored for it.
void compute_parallel_resistors(EngineState &state, Form &dialog);
