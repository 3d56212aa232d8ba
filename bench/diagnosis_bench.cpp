// The diagnosis of a student's capture: 10,000 points of the worked example
// built on an NE555 with R7 a step too high, as an 8-bit scope samples them
// (the importer's own cost is capture_bench's), cut, fitted with the
// circuit's model and diagnosed. Target (bench/run_benchmarks.py): the whole
// diagnosis under 200 ms.
#include "bench/worked_example_form.h"
#include "diagnosis/capture_diagnosis.h"
#include "diagnosis/stage_fit.h"
#include "engine/design_parts.h"
#include "simulator/simulator.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <variant>

namespace {

constexpr int kPoints = 10000;

struct Example {
  DesignParts parts;
  capture::Capture capture;
};

// C1's level and the gate, sampled evenly from 10 % of the screen before
// the gate's rise, in 256 steps of 62.5 mV.
capture::Capture sampled(const std::vector<EnvelopePoint> &curve, double gate, double vcc) {
  const double span = curve.back().seconds / 0.9, start = -0.1 * span;
  capture::Capture c;
  c.family = "Rigol";
  c.time = {capture::TimeBase::Kind::uniform, start, span / kPoints, {}};
  c.channels = {{"CH1", "V", "V", {}, 0, 0}, {"CH2", "V", "V", {}, 0, 0}};
  std::size_t at = 0;
  for (int i = 0; i < kPoints; ++i) {
    const double t = start + i * span / kPoints;
    while (at + 1 < curve.size() && curve[at + 1].seconds <= t) {
      ++at;
    }
    const double v = t < 0 ? curve.front().volts : curve[at].volts;
    c.channels[0].samples.push_back(static_cast<float>(std::round(v / 0.0625) * 0.0625));
    c.channels[1].samples.push_back(t >= 0 && t < gate ? static_cast<float>(vcc) : 0.0f);
  }
  return c;
}

const Example &example() {
  static const Example made = [] {
    const EngineState state = generated_worked_example();
    Example e{
        std::get<DesignParts>(design_parts(state.sheet, true, {10000, 50000, 10000}, Series::e24)),
        {}};
    BuildValues build = e.parts.build;
    build.r7 = 10000;
    const auto run = simulate({build, timer_model("ne555"), e.parts.note, e.parts.note + 1.5});
    e.capture = sampled(std::get<SimulatedEnvelope>(run).at_min, e.parts.note, build.vcc);
    return e;
  }();
  return made;
}

void BM_FitCaptureOf10000Points(benchmark::State &state) {
  const auto trace =
      std::get<diagnosis::EnvelopeTrace>(diagnosis::envelope_trace(example().capture, {}));
  for (auto _ : state) {
    auto fit = diagnosis::fit_stages(trace, example().parts.build, *timer_model("ne555"));
    benchmark::DoNotOptimize(fit);
  }
}
BENCHMARK(BM_FitCaptureOf10000Points)->Unit(benchmark::kMillisecond);

void BM_DiagnoseCaptureOf10000Points(benchmark::State &state) {
  for (auto _ : state) {
    const auto trace = diagnosis::envelope_trace(example().capture, {});
    auto found = diagnosis::diagnose_capture(std::get<diagnosis::EnvelopeTrace>(trace),
                                             example().parts, *timer_model("ne555"),
                                             diagnosis::KnobGuess::unknown, std::nullopt);
    if (!std::holds_alternative<diagnosis::CaptureDiagnosis>(found)) {
      state.SkipWithError("the capture was not diagnosed");
      return;
    }
    benchmark::DoNotOptimize(found);
  }
}
BENCHMARK(BM_DiagnoseCaptureOf10000Points)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
