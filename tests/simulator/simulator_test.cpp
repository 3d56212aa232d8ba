// The circuit in ngspice's shared library: with the formulas' 555 it gives
// back the formulas; with a real 555 it agrees with the realistic formulas.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <variant>

#include "engine/circuit.h"
#include "engine/envelope.h"
#include "engine/realistic_formulas.h"
#include "engine/stage_measure.h"
#include "simulator/ngspice_library.h"
#include "simulator/simulator.h"
#include "tests/simulator/sound_sheets.h"

namespace {

// The worked example goes in front of the random sheets, so every test that uses this table covers
// it first.
std::vector<SoundSheet> table() {
  std::vector<SoundSheet> sheets = random_sound_sheets(10, 20);
  sheets.insert(sheets.begin(), worked_example_sheet());
  return sheets;
}

struct SimulationRun {
  NetlistRequest request;
  Envelope formulas;
  SimulatedEnvelope simulated;
};

// The simulation runs for the formulas' duration, so both curves span the same time; the gate
// comes from default_gate.
SimulationRun run(const DesignSheet &sheet, std::string_view model) {
  const BuildValues build = exact_build(sheet);
  const double gate = default_gate(build);
  const Envelope formulas = envelope(build, gate);
  const NetlistRequest request{build, timer_model(model), gate, formulas.duration};
  auto simulated = simulate(request);
  // On a refusal the failure is recorded without stopping the test, and empty curves come back so
  // the other sheets still run.
  if (const auto *failure = std::get_if<Refusal>(&simulated)) {
    ADD_FAILURE() << failure->message;
    return {request, formulas, {}};
  }
  return {request, formulas, std::get<SimulatedEnvelope>(simulated)};
}

const std::vector<EnvelopePoint> &curve(const SimulatedEnvelope &simulated, bool at_max) {
  return at_max ? simulated.at_max : simulated.at_min;
}

// For example, value 1.02 against reference 1.00 gives 0.02; a zero reference divides by zero.
double relative(double value, double reference) { return std::abs(value / reference - 1); }

TEST(Simulation, TheFormulas555GivesBackTheFormulas) {
  for (const SoundSheet &sound : table()) {
    const SimulationRun ideal = run(sound.sheet, "ideal");
    for (const bool at_max : {false, true}) {
      // The formulas' curve and the simulated one are read by the same measure_stages, with the
      // same gate and the same threshold, so any difference comes from the circuit alone.
      const MeasuredStages formula =
          measure_stages((at_max ? ideal.formulas.at_max : ideal.formulas.at_min).points,
                         ideal.request.gate, ideal.formulas.threshold);
      const MeasuredStages simulated = measure_stages(curve(ideal.simulated, at_max),
                                                      ideal.request.gate, ideal.formulas.threshold);
      const std::string where = std::string(sound.name) + (at_max ? " max" : " min") +
                                " vcc=" + std::to_string(sound.sheet.vcc);
      ASSERT_TRUE(formula.attack && formula.decay && formula.sustain && formula.release) << where;
      ASSERT_TRUE(simulated.attack && simulated.decay && simulated.sustain && simulated.release)
          << where;
      // Times must agree to within 1 % relative; the sustain, being a level, must agree to within
      // 10 mV absolute.
      EXPECT_LT(relative(*simulated.attack, *formula.attack), 0.01) << where;
      EXPECT_LT(relative(*simulated.decay, *formula.decay), 0.01) << where;
      EXPECT_LT(relative(*simulated.release, *formula.release), 0.01) << where;
      EXPECT_NEAR(*simulated.sustain, *formula.sustain, 0.010) << where;
    }
  }
}

// A real 555's output and real diodes bend every stage; measured off the
// simulated curve by the stages' definitions, each is a finite figure within
// 2 % of the closed forms (the sustain within 2 % of its level), and the
// level a release leaves on D3 too.
TEST(Simulation, EveryStageOfAReal555MatchesTheClosedForms) {
  const std::vector<SoundSheet> sheets = table();
  for (const std::string_view model : {"ne555", "cmos"}) {
    for (const SoundSheet &sound : sheets) {
      const SimulationRun real = run(sound.sheet, model);
      const TimerModel &timer = *timer_model(model);
      for (const bool at_max : {false, true}) {
        const std::string where = std::string(model) + " " + sound.name +
                                  (at_max ? " max" : " min") +
                                  " vcc=" + std::to_string(sound.sheet.vcc);
        // The closed forms are evaluated at the knob setting for this end, with the chip's model,
        // so the real output drop and the real diodes are included.
        const RealisticStages closed = realistic_stages(
            real.request.build, knob_setting(real.request.build, at_max), timer, real.request.gate);
        // The threshold here is the model's own fraction of Vcc, not a fixed two thirds.
        const MeasuredStages simulated =
            measure_stages(curve(real.simulated, at_max), real.request.gate,
                           timer.threshold_fraction * sound.sheet.vcc);
        // A stage absent from the closed forms must also be absent from the simulation, and the
        // reverse.
        ASSERT_EQ(simulated.attack.has_value(), closed.attack.has_value()) << where;
        ASSERT_EQ(simulated.decay.has_value(), closed.decay.has_value()) << where;
        if (closed.attack) {
          EXPECT_LT(relative(*simulated.attack, *closed.attack), 0.02) << where;
        }
        if (closed.decay) {
          EXPECT_LT(relative(*simulated.decay, *closed.decay), 0.02) << where;
          ASSERT_TRUE(simulated.sustain) << where;
          EXPECT_LT(relative(*simulated.sustain, closed.sustain), 0.02) << where;
        }
        ASSERT_TRUE(simulated.release) << where;
        EXPECT_LT(relative(*simulated.release, closed.release), 0.02) << where;
        // The level left at the end of the release is compared only when the simulated curve
        // yields one.
        if (simulated.release_end_level) {
          EXPECT_NEAR(*simulated.release_end_level, closed.release_end_level, 0.01) << where;
        }
        EXPECT_GT(closed.release_end_level, 0.2) << where << ": D3 holds C above 0 V";
      }
    }
  }
}

TEST(Simulation, ABipolar555LengthensTheWorkedExamplesAttackAsTheClosedFormSays) {
  const SimulationRun real = run(worked_example_sheet().sheet, "ne555");
  const BuildValues &build = real.request.build;
  const MeasuredStages simulated =
      measure_stages(real.simulated.at_min, real.request.gate, 2 * build.vcc / 3);
  ASSERT_TRUE(simulated.attack);
  // `formula` is the ideal attack end at the minimum knob; `predicted` is the realistic closed
  // form for the bipolar chip at that same knob.
  const double formula = real.formulas.at_min.attack_end;
  const double predicted =
      realistic_attack_time(build, knob_setting(build, false), *timer_model("ne555")).value();
  // At 15 V the Darlington and D1 drop some 1.7 V at the attack's start and
  // 1.5 V at its end: about 30 % longer.
  EXPECT_NEAR(predicted / formula, 1.30, 0.01);
  // The tolerance is 2 % of the ratio: with a ratio of 1.30, the simulated attack must fall
  // between 1.274 and 1.326 times the formula.
  EXPECT_NEAR(*simulated.attack / formula, predicted / formula, 0.02 * predicted / formula);
}

// ngspice's complaint is kept, and the library still runs the next circuit.
TEST(Simulation, ARefusedCircuitIsReportedAndTheNextStillRuns) {
  // The netlist names a model that does not exist; `ran` shows the library executed the circuit,
  // and the error holds ngspice's complaint.
  const NgspiceRun refused =
      run_ngspice({"* broken", "R1 a 0 1k", "X1 a 0 NOSUCHMODEL", ".tran 1m 10m", ".end"}, {"a"});
  EXPECT_TRUE(refused.ran);
  EXPECT_FALSE(refused.error.empty());

  // A normal run made straight after the refusal must still produce points.
  const SimulationRun ideal = run(worked_example_sheet().sheet, "ideal");
  EXPECT_FALSE(ideal.simulated.at_min.empty());
}

} // namespace
