#include "session/build_envelope.h"
#include "session/choices.h"
#include "session/circuit_simulation.h"

#include "tests/session/worked_session.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

DesignParts exact_parts() {
  auto parts = worked_example_session().build_parts();
  EXPECT_TRUE(std::holds_alternative<DesignParts>(parts));
  return std::get<DesignParts>(std::move(parts));
}

TEST(CircuitSimulation, TheCircuitRunsAsLongAsTheEnvelopeItIsComparedWith) {
  const DesignParts parts = exact_parts();
  const TimerModel *timer = named_timer("cmos");
  for (const std::optional<double> gate : {std::optional<double>(), std::optional(0.3)}) {
    const NetlistRequest run = circuit_run(parts, timer, gate);
    const Envelope envelope = build_envelope(parts, gate);
    EXPECT_EQ(run.model, timer);
    EXPECT_EQ(run.gate, envelope.gate);
    EXPECT_EQ(run.duration, envelope.duration);
  }
}

// With the formulas' own 555 the simulated circuit, the formulas and the
// closed forms tell the same stages, each at its own setting: a setting or
// a reading mixed up shows as a stage off by far more than the simulator's
// steps.
TEST(CircuitSimulation, WithTheFormulas555EveryReadingOfEachStageAgrees) {
  const auto simulation = simulate_stages(circuit_run(exact_parts(), named_timer("ideal"), {}));
  ASSERT_TRUE(std::holds_alternative<SimulatedStages>(simulation))
      << std::get<Refusal>(simulation).message;
  const SimulatedStages &stages = std::get<SimulatedStages>(simulation);
  const auto close = [](std::optional<double> a, std::optional<double> b) {
    return a && b && std::abs(*a - *b) <= 0.01 * std::abs(*b);
  };
  for (const int setting : {0, 1}) {
    for (const auto stage : {&MeasuredStages::attack, &MeasuredStages::decay,
                             &MeasuredStages::sustain, &MeasuredStages::release}) {
      const auto formula = stages.formula[setting].*stage;
      EXPECT_TRUE(close(stages.measured[setting].*stage, formula)) << "setting " << setting;
      EXPECT_TRUE(close(stages.realistic[setting].*stage, formula)) << "setting " << setting;
    }
  }
  EXPECT_LT(*stages.formula[0].attack, *stages.formula[1].attack)
      << "the knobs at zero give the faster attack";
  EXPECT_EQ(stages.simulated.at_min.size(), stages.simulated.at_max.size());
}

} // namespace
