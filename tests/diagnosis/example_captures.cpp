#include "tests/diagnosis/example_captures.h"

#include <random>
#include <variant>

#include "simulator/simulator.h"
#include "tests/diagnosis/scope_captures.h"
#include "tests/engine/worked_example_parts.h"

std::string worked_example_capture(double r7_ohms) {
  const EngineState state = generated_worked_example();
  DesignParts parts = parts_of(state);
  const TimerModel &ne555 = *timer_model("ne555");
  place_sustain_marks(parts, state.sheet, ne555);
  BuildValues build = parts.build;
  build.r7 = r7_ohms;
  const auto run = simulate({build, &ne555, parts.note, parts.note + 1.5});
  if (!std::holds_alternative<SimulatedEnvelope>(run)) {
    return {};
  }
  std::mt19937_64 random(2);
  return scope_capture(std::get<SimulatedEnvelope>(run).at_min, parts.note, build.vcc, {}, random);
}
