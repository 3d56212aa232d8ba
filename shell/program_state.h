#pragma once

#include "session/design_session.h"

// The session of this run of the program, shared by every dialog, the nested
// ones included: zeroed at start, with values_generated at 1, and never reset
// by the program (the tests start it afresh with `= DesignSession{}`).
DesignSession &program_session();
// Its engine records.
EngineState &program_state();
