#pragma once

#include "engine/design_sheet.h"

// The engine's records for the whole run: zeroed at start, with
// values_generated at 1, and never reset by the program. Every dialog shares
// them, the nested ones included.
EngineState &program_state();
