// What the lab sheet tells the student holds on the bench: designs made for
// a bipolar NE555, at 9, 12 and 15 V, their Monte Carlo's own first builds
// simulated with ngspice and read by the stages' definitions, fall in the
// sheet's windows as the analysis says, and pass or fail as it says: with
// the program's own 555, and with a 555 built transistor by transistor.

#include <gtest/gtest.h>

#include <string>
#include <variant>

#include "engine/envelope.h"
#include "engine/robust_design.h"
#include "engine/stage_measure.h"
#include "engine/timer_ranges.h"
#include "engine/tolerance.h"
#include "engine/tolerance_builds.h"
#include "resources/resource_ids.h"
#include "simulator/simulator.h"
#include "tests/engine/worked_example_parts.h"
#include "tests/simulator/reference_timer.h"

namespace {

using namespace tolerance_builds;

constexpr int kSimulatedBuilds = 50;

// The worked example on another supply, its sustain levels scaled with it.
EngineState example_at(const char *vcc, const char *sustain_min, const char *sustain_max) {
  EngineState state;
  TableForm dialog = main_dialog_with_worked_example();
  dialog.type(IDC_VCC, vcc);
  dialog.type(IDC_SUSTAIN_MIN, sustain_min);
  dialog.type(IDC_SUSTAIN_MAX, sustain_max);
  generate_values(state, dialog);
  return state;
}

// A stage's two ends on one build: the closed forms' and the simulation's.
struct StageEnds {
  Range closed;
  Range simulated;
};

using Simulation = Result<SimulatedEnvelope> (*)(const NetlistRequest &);

// `flips`: how many builds of fifty the simulation may put on the other
// side of a window's edge from the closed forms.
void expect_builds_in_the_sheets_windows(Simulation simulate, int flips) {
  struct Case {
    const char *vcc, *sustain_min, *sustain_max;
  };
  const Case cases[] = {{"15", "5.5", "7.5"}, {"12", "4.4", "6"}, {"9", "3.3", "4.5"}};
  const TimerModel *ne555 = timer_model("ne555");
  for (const Case &c : cases) {
    SCOPED_TRACE(std::string("Vcc = ") + c.vcc);
    const EngineState state = example_at(c.vcc, c.sustain_min, c.sustain_max);
    ASSERT_EQ(state.values_generated, 1);
    RobustRequest request;
    request.tolerances.timer = ne555;
    request.tolerances.runs = 2000;
    auto design = robust_design(state.sheet, true, kTemplateRatings, request);
    ASSERT_TRUE(std::holds_alternative<RobustDesign>(design)) << std::get<Refusal>(design).message;
    const DesignParts &parts = std::get<RobustDesign>(design).parts;

    // The sheet's windows: the Monte Carlo of real builds.
    ToleranceSettings settings;
    settings.timer = ne555;
    const MonteCarlo monte = monte_carlo(parts, state.sheet, settings);

    // Its first builds, drawn again, simulated.
    Generator generator(settings.seed);
    const Bands band = bands(settings, parts.series);
    // Per stage and end: builds inside the window, and builds the
    // simulation puts on the other side of it from the closed forms.
    std::array<std::array<int, 2>, kStageCount> inside{}, disagree{};
    int closed_covers = 0, simulated_covers = 0;
    for (int run = 0; run < kSimulatedBuilds; ++run) {
      const BuildValues build = draw_build(parts, generator, band, ne555).build;
      const BuildRanges closed = timer_build_ranges(build, ne555, parts.note);
      const Envelope shape = envelope(build, parts.note);
      // Long enough for a release a real D3 stretches.
      const auto simulation =
          simulate({build, ne555, parts.note, parts.note + 2 * (shape.duration - parts.note)});
      ASSERT_TRUE(std::holds_alternative<SimulatedEnvelope>(simulation))
          << std::get<Refusal>(simulation).message;
      const SimulatedEnvelope &curves = std::get<SimulatedEnvelope>(simulation);
      BuildRanges simulated = closed;
      for (const bool at_max : {false, true}) {
        const MeasuredStages read =
            measure_stages(at_max ? curves.at_max : curves.at_min, parts.note,
                           timer_threshold(*ne555, build.vcc, build.threshold_shift));
        ASSERT_TRUE(read.attack && read.decay && read.sustain && read.release) << run;
        const std::array<double, kStageCount> ends = {*read.attack, *read.decay, *read.sustain,
                                                      *read.release};
        for (int stage = 0; stage < kStageCount; ++stage) {
          double &end = at_max ? simulated.stages[stage].max : simulated.stages[stage].min;
          end = ends[stage];
          const double claimed = at_max ? closed.stages[stage].max : closed.stages[stage].min;
          const Percentiles window = at_max ? monte.stages[stage].max : monte.stages[stage].min;
          const auto in_window = [&](double value) {
            return value >= window.p5 && value <= window.p95;
          };
          inside[stage][at_max] += in_window(end);
          disagree[stage][at_max] += in_window(end) != in_window(claimed);
        }
      }
      bool closed_all = true, simulated_all = true;
      for (const StageName &name : kStageNames) {
        const Range required = required_range(state.sheet, name.stage);
        closed_all = closed_all && covers(closed, name.stage, required);
        simulated_all = simulated_all && covers(simulated, name.stage, required);
      }
      closed_covers += closed_all;
      simulated_covers += simulated_all;
    }
    // Nine builds in ten are inside a 5 to 95 % window: of fifty, some
    // forty-five, give or take what fifty draws give; and the simulation
    // puts a build on the other side of an edge than the analysis at most
    // `flips` times in fifty.
    for (int stage = 0; stage < kStageCount; ++stage) {
      for (const bool at_max : {false, true}) {
        const std::string end = std::string(kStageNames[stage].name) + (at_max ? " max" : " min");
        EXPECT_GE(inside[stage][at_max], 43) << end;
        EXPECT_LE(disagree[stage][at_max], flips) << end;
      }
    }
    // The share the analysis claims for these builds is the simulation's,
    // within a build or so.
    EXPECT_LE(std::abs(closed_covers - simulated_covers), 1)
        << closed_covers << " / " << simulated_covers;
  }
}

TEST(BenchWindows, RealBuildsFallInTheSheetsWindowsAndPassAsTheAnalysisSays) {
  expect_builds_in_the_sheets_windows(simulate, 1);
}

// Nothing of the program's 555 in the circuit simulated: the output's drop,
// pin 7's voltage, the threshold come out of the transistors, within a
// percent of the closed forms; a build that close to an edge may fall on
// its other side, twice in fifty.
TEST(BenchWindows, SoDoBuildsOfA555MadeOfTransistors) {
  expect_builds_in_the_sheets_windows(simulate_with_reference_timer, 2);
}

} // namespace
