// The circuit's envelope step by step, as a voice plays it, against the same
// circuit run in ngspice: for each 555, at both ends of the knobs, a key held
// to the sustain and a key let go in the middle of the attack.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <variant>

#include "engine/circuit.h"
#include "engine/circuit_follower.h"
#include "engine/envelope.h"
#include "engine/timer_models.h"
#include "simulator/ngspice_library.h"
#include "simulator/simulator.h"
#include "tests/simulator/sound_sheets.h"

namespace {

// How far the follower may stray from the simulation, as a share of the
// threshold (the voice's full gain). On average over the curve: 0.25 %; the
// flip-flop's 10 µs of delay, the trigger pulse, the diodes' capacitance and
// the leakage that leaves C some 20 mV above 0 V before the key are the
// simulation's alone. At any instant: 4 %, since the simulation places the
// 555's switching at the end of the threshold within its own time step (up to
// half a millisecond early on these sheets), which shifts the decay's start.
constexpr double kLargestMeanStray = 0.0025;
constexpr double kLargestStray = 0.04;
bool ngspice_present() {
  return run_ngspice({"* present", "R1 a 0 1k", "V1 a 0 1", ".op", ".end"}, {"a"}).ran;
}

// The follower at each of the simulation's instants, the key pressed at 0
// and let go at `gate`.
std::vector<double> followed(const BuildValues &build, bool at_max, const TimerModel &model,
                             const std::vector<EnvelopePoint> &instants, double gate) {
  CircuitFollower follower(build, knob_travel(build, at_max ? 1 : 0), model);
  follower.press();
  std::vector<double> volts;
  double now = 0;
  for (const EnvelopePoint &point : instants) {
    if (now < gate && point.seconds >= gate) {
      follower.advance(gate - now);
      follower.release();
      now = gate;
    }
    follower.advance(point.seconds - now);
    now = point.seconds;
    volts.push_back(follower.volts());
  }
  return volts;
}

struct Stray {
  double share = 0; // of the threshold
  double seconds = 0;
  double mean_share = 0; // over the curve's time
};

Stray largest_stray(const std::vector<EnvelopePoint> &simulated, const std::vector<double> &volts,
                    double threshold) {
  Stray worst;
  double area = 0;
  for (std::size_t i = 0; i < simulated.size(); ++i) {
    const double share = std::abs(volts[i] - simulated[i].volts) / threshold;
    if (share > worst.share) {
      worst.share = share;
      worst.seconds = simulated[i].seconds;
    }
    if (i > 0) {
      area += share * (simulated[i].seconds - simulated[i - 1].seconds);
    }
  }
  worst.mean_share = area / simulated.back().seconds;
  return worst;
}

TEST(CircuitFollower, FollowsTheSimulatedCircuitForEach555) {
  if (!ngspice_present()) {
    GTEST_SKIP() << "ngspice's shared library (" << ngspice_library_file()
                 << ") is missing: install libngspice0 to compare with the simulation";
  }
  std::vector<SoundSheet> sheets = random_sound_sheets(4, 21);
  sheets.insert(sheets.begin(), worked_example_sheet());
  for (const SoundSheet &sound : sheets) {
    const BuildValues build = exact_build(sound.sheet);
    const Envelope formulas = envelope(build, default_gate(build));
    // Held to the sustain, and let go before the faster attack ends.
    for (const double gate : {formulas.gate, 0.5 * formulas.at_min.attack_end}) {
      for (const TimerModel &model : kTimerModels) {
        const auto run = simulate({build, &model, gate, formulas.duration});
        ASSERT_TRUE(std::holds_alternative<SimulatedEnvelope>(run))
            << std::get<Refusal>(run).message;
        const SimulatedEnvelope &simulated = std::get<SimulatedEnvelope>(run);
        for (const bool at_max : {false, true}) {
          const std::vector<EnvelopePoint> &curve = at_max ? simulated.at_max : simulated.at_min;
          const double threshold = model.threshold_fraction * build.vcc;
          const Stray stray =
              largest_stray(curve, followed(build, at_max, model, curve, gate), threshold);
          const std::string where = std::string(sound.name) + " " + std::string(model.name) +
                                    (at_max ? " max" : " min") + " gate " + std::to_string(gate);
          EXPECT_LT(stray.share, kLargestStray)
              << where << ": " << stray.share * threshold << " V off at " << stray.seconds << " s";
          EXPECT_LT(stray.mean_share, kLargestMeanStray) << where;
        }
      }
    }
  }
}

} // namespace

namespace {

// A knob at zero with no fixed resistor beside it: its stage is over within
// a few samples, as in the netlist where such a path has a milliohm, and the
// follower neither stalls nor loses the curve. With a real D3 alone, C·dV/dt
// = -I and V = N·Vt·ln(1 + I/Is) give a current of C·N·Vt/t once it has
// fallen far below its start: C sits on D3's drop at that current.
TEST(CircuitFollower, APathOfNoResistanceEndsItsStageAtOnce) {
  BuildValues build = exact_build(worked_example_sheet().sheet);
  build.r9 = 0;
  constexpr double kAfter = 0.001;
  for (const TimerModel &model : kTimerModels) {
    CircuitFollower follower(build, knob_travel(build, 0), model);
    follower.press();
    follower.advance(1);
    EXPECT_GT(follower.volts(), 1) << model.name;
    follower.release();
    for (int sample = 0; sample < 48; ++sample) {
      follower.advance(kAfter / 48);
    }
    const double slope = kSmallSignalDiode.emission * kThermalVolts;
    const double expected = model.real_diodes ? diode_drop(build.c * slope / kAfter) : 0;
    EXPECT_NEAR(follower.volts(), expected, 0.01) << model.name;
  }
}

} // namespace
