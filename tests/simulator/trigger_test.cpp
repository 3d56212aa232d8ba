// The gate's edge detector as ngspice sees it in the netlist: Q1's base stays
// within its emitter-base rating when the key is released, and the trigger
// fires on a slow gate edge as it does on a sharp one.

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "engine/envelope.h"
#include "engine/spice_netlist.h"
#include "engine/timer_models.h"
#include "simulator/ngspice_library.h"
#include "tests/simulator/sound_sheets.h"

namespace {

struct Trace {
  std::vector<double> time, base, trigger, envelope;
};

// The knobs-at-zero half of the netlist, its gate held `gate` seconds.
Trace simulated(const BuildValues &build, const char *model, double gate_edge) {
  const double gate = default_gate(build);
  const NetlistRequest request{build, timer_model(model), gate, envelope(build, gate).duration,
                               gate_edge};
  std::vector<std::string> lines;
  std::istringstream netlist(spice_circuit(request));
  for (std::string line; std::getline(netlist, line);) {
    lines.push_back(line);
  }
  const NgspiceRun run = run_ngspice(lines, {"time", "base_min", "trig_min", envelope_node(false)});
  EXPECT_TRUE(run.ran && run.error.empty()) << run.error;
  if (run.vectors.size() != 4) {
    return {};
  }
  return {run.vectors[0], run.vectors[1], run.vectors[2], run.vectors[3]};
}

double lowest(const std::vector<double> &values) {
  return values.empty() ? 0 : *std::min_element(values.begin(), values.end());
}

BuildValues worked_example_at(double vcc) {
  BuildValues build = exact_build(worked_example_sheet().sheet);
  build.vcc = vcc;
  return build;
}

// At key release the gate falls by Vcc in a microsecond and C2 pushes its far
// side as far below ground: without the clamp Q1's base followed it to
// -14 V, past the 6 V a small NPN's emitter-base junction stands.
TEST(Trigger, QOnesBaseStaysAboveMinusOneVoltAtKeyRelease) {
  for (const double vcc : {5.0, 15.0}) {
    for (const char *model : {"ideal", "ne555", "cmos"}) {
      const Trace trace = simulated(worked_example_at(vcc), model, 1e-6);
      ASSERT_FALSE(trace.base.empty()) << model;
      EXPECT_GT(lowest(trace.base), -1) << model << " at " << vcc << " V";
    }
  }
}

// A gate that takes 10 ms to rise (a slow keyboard, a switch through an RC
// filter) still pulls the trigger below Vcc/3, and the attack then reaches
// the 555's threshold. Before, C2 (1 nF into 10 kΩ) gave Q1's base 0.5 V at
// most for a 300 µs edge: no trigger, no envelope.
TEST(Trigger, FiresOnASlowGateEdgeAsOnASharpOne) {
  for (const double vcc : {5.0, 15.0}) {
    for (const double edge : {1e-6, 10e-3}) {
      const Trace trace = simulated(worked_example_at(vcc), "ideal", edge);
      ASSERT_FALSE(trace.trigger.empty());
      EXPECT_LT(lowest(trace.trigger), vcc / 3) << edge << " s at " << vcc << " V";
      EXPECT_GT(*std::max_element(trace.envelope.begin(), trace.envelope.end()), 0.99 * 2 * vcc / 3)
          << edge << " s at " << vcc << " V";
    }
  }
}

// The pulse of a sharp edge is over well before the shortest attack ends: a
// trigger held low would hold the 555's output high past the threshold.
TEST(Trigger, ASharpEdgesPulseIsOverWithinAMillisecond) {
  const BuildValues build = worked_example_at(15);
  const Trace trace = simulated(build, "ideal", 1e-6);
  ASSERT_FALSE(trace.time.empty());
  double last_low = 0;
  for (std::size_t i = 0; i < trace.time.size(); ++i) {
    if (trace.trigger[i] < build.vcc / 3) {
      last_low = trace.time[i];
    }
  }
  EXPECT_GT(last_low, 0);
  EXPECT_LT(last_low, 1e-3);
}

} // namespace
