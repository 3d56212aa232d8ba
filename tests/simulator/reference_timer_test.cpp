// The program's bipolar 555 held against one made of transistors: the
// attack's closed form, where the output's Darlington matters most, and the
// circuit's whole envelope.

#include <gtest/gtest.h>

#include <string>
#include <variant>

#include "engine/envelope.h"
#include "engine/stage_measure.h"
#include "engine/timer_ranges.h"
#include "simulator/simulator.h"
#include "tests/simulator/reference_timer.h"
#include "tests/simulator/sound_sheets.h"

namespace {

const TimerModel &ne555() { return *timer_model("ne555"); }

// The worked example on a supply, its attack resistor set so that the
// output starts the attack with about `amperes`, both knobs at zero.
BuildValues attack_at(double vcc, double amperes) {
  BuildValues build = exact_build(worked_example_sheet().sheet);
  build.vcc = vcc;
  build.r7 = vcc / amperes;
  build.r6_effective = 0;
  return build;
}

// From a tenth of a milliampere, where the current goes through the
// resistor across the output transistor, to ten, where that transistor
// carries it all; on a supply where the output's drop weighs most (9 V)
// and on the usual ones.
TEST(ReferenceTimer, TheAttacksClosedFormIsTheTransistorsWithinThreePercent) {
  for (const double vcc : {9.0, 12.0, 15.0}) {
    for (const double amperes : {0.1e-3, 1e-3, 10e-3}) {
      SCOPED_TRACE(std::to_string(vcc) + " V, " + std::to_string(amperes * 1e3) + " mA");
      const BuildValues build = attack_at(vcc, amperes);
      const double closed = timer_build_ranges(build, &ne555(), 1e9)[Stage::attack].min;
      const double gate = 2 * closed;
      const auto simulated =
          simulate_with_reference_timer({build, &ne555(), gate, envelope(build, gate).duration});
      ASSERT_TRUE(std::holds_alternative<SimulatedEnvelope>(simulated))
          << std::get<Refusal>(simulated).message;
      const MeasuredStages read = measure_stages(std::get<SimulatedEnvelope>(simulated).at_min,
                                                 gate, timer_threshold(ne555(), vcc, 0));
      ASSERT_TRUE(read.attack);
      EXPECT_NEAR(*read.attack / closed, 1, 0.03) << *read.attack << " s against " << closed;
    }
  }
}

// The whole envelope of the worked example on the usual supplies, each
// stage by its definition: the program's 555 in ngspice and the one made of
// transistors tell the same story, to a percent (the sustain to 20 mV:
// pin 7's saturation is the transistors' own).
TEST(ReferenceTimer, TheProgramsNe555IsTheTransistorsOnTheWorkedExample) {
  for (const double vcc : {9.0, 12.0, 15.0}) {
    SCOPED_TRACE(std::to_string(vcc) + " V");
    BuildValues build = exact_build(worked_example_sheet().sheet);
    build.vcc = vcc;
    const double gate = default_gate(build);
    const NetlistRequest request{build, &ne555(), gate, 1.5 * envelope(build, gate).duration};
    const auto program = simulate(request);
    const auto transistors = simulate_with_reference_timer(request);
    ASSERT_TRUE(std::holds_alternative<SimulatedEnvelope>(program));
    ASSERT_TRUE(std::holds_alternative<SimulatedEnvelope>(transistors))
        << std::get<Refusal>(transistors).message;
    const double threshold = timer_threshold(ne555(), build.vcc, 0);
    for (const bool at_max : {false, true}) {
      const auto curve = [&](const auto &run) {
        const SimulatedEnvelope &curves = std::get<SimulatedEnvelope>(run);
        return measure_stages(at_max ? curves.at_max : curves.at_min, gate, threshold);
      };
      const MeasuredStages ours = curve(program), theirs = curve(transistors);
      ASSERT_TRUE(ours.attack && ours.decay && ours.sustain && ours.release);
      ASSERT_TRUE(theirs.attack && theirs.decay && theirs.sustain && theirs.release);
      EXPECT_NEAR(*ours.attack / *theirs.attack, 1, 0.01) << "attack " << at_max;
      EXPECT_NEAR(*ours.decay / *theirs.decay, 1, 0.01) << "decay " << at_max;
      EXPECT_NEAR(*ours.sustain, *theirs.sustain, 0.02) << "sustain " << at_max;
      EXPECT_NEAR(*ours.release / *theirs.release, 1, 0.01) << "release " << at_max;
    }
  }
}

} // namespace
