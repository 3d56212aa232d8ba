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

SimulationRun run(const DesignSheet &sheet, std::string_view model) {
  const BuildValues build = exact_build(sheet);
  const double gate = default_gate(build);
  const Envelope formulas = envelope(build, gate);
  const NetlistRequest request{build, timer_model(model), gate, formulas.duration};
  auto simulated = simulate(request);
  if (const auto *failure = std::get_if<Refusal>(&simulated)) {
    ADD_FAILURE() << failure->message;
    return {request, formulas, {}};
  }
  return {request, formulas, std::get<SimulatedEnvelope>(simulated)};
}

const std::vector<EnvelopePoint> &curve(const SimulatedEnvelope &simulated, bool at_max) {
  return at_max ? simulated.at_max : simulated.at_min;
}

double relative(double value, double reference) { return std::abs(value / reference - 1); }

TEST(Simulation, TheFormulas555GivesBackTheFormulas) {
  for (const SoundSheet &sound : table()) {
    const SimulationRun ideal = run(sound.sheet, "ideal");
    for (const bool at_max : {false, true}) {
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
      EXPECT_LT(relative(*simulated.attack, *formula.attack), 0.01) << where;
      EXPECT_LT(relative(*simulated.decay, *formula.decay), 0.01) << where;
      EXPECT_LT(relative(*simulated.release, *formula.release), 0.01) << where;
      EXPECT_NEAR(*simulated.sustain, *formula.sustain, 0.010) << where;
    }
  }
}

// A bipolar 555's high level and D1's drop make the attack longer; the
// realistic formulas say by how much, and where D3 leaves the release.
TEST(Simulation, RealisticFormulasAgreeWithReal555s) {
  const std::vector<SoundSheet> sheets = table();
  for (const std::string_view model : {"ne555", "cmos"}) {
    for (const SoundSheet &sound : sheets) {
      const SimulationRun real = run(sound.sheet, model);
      const TimerModel &timer = *timer_model(model);
      for (const bool at_max : {false, true}) {
        const std::string where = std::string(model) + " " + sound.name +
                                  (at_max ? " max" : " min") +
                                  " vcc=" + std::to_string(sound.sheet.vcc);
        const KnobSetting setting = knob_setting(real.request.build, at_max);
        const auto &points = curve(real.simulated, at_max);
        const MeasuredStages simulated =
            measure_stages(points, real.request.gate, timer.threshold_fraction * sound.sheet.vcc);
        const std::optional<double> predicted =
            realistic_attack_time(real.request.build, setting, timer);
        if (!predicted) {
          EXPECT_FALSE(simulated.attack) << where << ": the attack should never end";
        } else if (*predicted < 0.95 * real.request.gate) {
          ASSERT_TRUE(simulated.attack) << where;
          EXPECT_LT(relative(*simulated.attack, *predicted), 0.02) << where;
        }

        // The level when the formulas' release is over, from the level at
        // the key's release.
        const double release =
            5 * real.request.build.c *
            (real.request.build.r9 + setting.release * real.request.build.r8_effective);
        double start = 0, level = 0;
        for (const EnvelopePoint &point : points) {
          start = point.seconds <= real.request.gate ? point.volts : start;
          level = point.seconds <= real.request.gate + release ? point.volts : level;
        }
        EXPECT_LT(relative(level, realistic_release_level(real.request.build, setting, timer, start,
                                                          release)),
                  0.02)
            << where;
      }
    }
  }
}

// The current C takes from D3 and R9 + R8, from the curve's slope between
// two samples.
double release_current(const EnvelopePoint &a, const EnvelopePoint &b, double c) {
  return -c * (b.volts - a.volts) / (b.seconds - a.seconds);
}

// The release as the tolerance analysis counts it with a real 555: until the
// current through R9 + R8 and D3 has fallen to e^-5 of its start. The
// simulated current, read off the curve's slope, agrees.
TEST(Simulation, RealisticReleaseTimesAgreeWithReal555s) {
  constexpr double kFiveTimeConstants = 0.006737946999085467;
  for (const std::string_view model : {"ne555", "cmos"}) {
    for (const SoundSheet &sound : table()) {
      const SimulationRun real = run(sound.sheet, model);
      const BuildValues &build = real.request.build;
      for (const bool at_max : {false, true}) {
        const std::string where = std::string(model) + " " + sound.name +
                                  (at_max ? " max" : " min") +
                                  " vcc=" + std::to_string(sound.sheet.vcc);
        const auto &points = curve(real.simulated, at_max);
        std::size_t first = 0; // the first sample after the key's release
        while (first + 1 < points.size() && points[first].seconds <= real.request.gate) {
          ++first;
        }
        ASSERT_GT(first, 0u) << where;
        const double start = points[first - 1].volts;
        const RealisticRelease predicted =
            realistic_release(build, knob_setting(build, at_max), *timer_model(model), start);
        // Skipped: a plot that ends before the release does, and a key let go
        // before the attack ended (the 555, reset, then also drains C
        // through the decay's path, which a settled sustain leaves idle).
        const std::optional<double> attack =
            realistic_attack_time(build, knob_setting(build, at_max), *timer_model(model));
        if (real.request.gate + 1.2 * predicted.seconds > points.back().seconds || !attack ||
            *attack > 0.8 * real.request.gate) {
          continue;
        }
        // The gate input falls in a few microseconds: the current's start is
        // its peak just after.
        double initial = 0;
        std::size_t i = first;
        for (; points[i + 1].seconds < real.request.gate + 0.01 * predicted.seconds; ++i) {
          initial = std::max(initial, release_current(points[i], points[i + 1], build.c));
        }
        std::optional<double> end;
        for (; i + 1 < points.size() && !end; ++i) {
          if (release_current(points[i], points[i + 1], build.c) <= kFiveTimeConstants * initial) {
            end = (points[i].seconds + points[i + 1].seconds) / 2 - real.request.gate;
          }
        }
        ASSERT_TRUE(end) << where;
        EXPECT_LT(relative(*end, predicted.seconds), 0.02) << where;
        EXPECT_LT(relative(realistic_release_level(build, knob_setting(build, at_max),
                                                   *timer_model(model), start, *end),
                           predicted.floor),
                  0.02)
            << where;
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
  const double formula = real.formulas.at_min.attack_end;
  const double predicted =
      realistic_attack_time(build, knob_setting(build, false), *timer_model("ne555")).value();
  // At 15 V: ln(12.6 / 2.6) / ln 3, about 40 % longer.
  EXPECT_NEAR(predicted / formula, 1.40, 0.03);
  EXPECT_NEAR(*simulated.attack / formula, predicted / formula, 0.02 * predicted / formula);
}

// ngspice's complaint is kept, and the library still runs the next circuit.
TEST(Simulation, ARefusedCircuitIsReportedAndTheNextStillRuns) {
  const NgspiceRun refused =
      run_ngspice({"* broken", "R1 a 0 1k", "X1 a 0 NOSUCHMODEL", ".tran 1m 10m", ".end"}, {"a"});
  EXPECT_TRUE(refused.ran);
  EXPECT_FALSE(refused.error.empty());

  const SimulationRun ideal = run(worked_example_sheet().sheet, "ideal");
  EXPECT_FALSE(ideal.simulated.at_min.empty());
}

} // namespace
