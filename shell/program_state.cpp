#include "shell/program_state.h"

DesignSession &program_session() {
  static DesignSession session;
  return session;
}

EngineState &program_state() { return program_session().state(); }
