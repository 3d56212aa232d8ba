#pragma once

// A session in which the worked example has just been generated, as both
// front ends leave it after "Générer !!!".

#include "session/design_session.h"
#include "tests/engine/worked_example_parts.h"

inline DesignSession worked_example_session() {
  DesignSession session;
  session.state() = generated_worked_example();
  session.note_generated();
  return session;
}
