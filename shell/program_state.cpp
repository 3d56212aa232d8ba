#include "shell/program_state.h"

EngineState &program_state() {
  static EngineState state;
  return state;
}
