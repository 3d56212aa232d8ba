// The diagnosis of a student's capture: 10,000 points of the worked example
// built on an NE555 with R7 a step too high, as a scope saves them (a
// PicoScope's text, decimal commas), fitted with the circuit's model, and the
// whole of it from the file's bytes to the parts named. Targets
// (bench/run_benchmarks.py): the whole diagnosis under 200 ms.
#include "capture/read_capture.h"
#include "diagnosis/capture_diagnosis.h"
#include "diagnosis/stage_fit.h"
#include "simulator/simulator.h"
#include "tests/diagnosis/scope_captures.h"
#include "tests/engine/worked_example_parts.h"

#include <benchmark/benchmark.h>

#include <random>
#include <span>
#include <string>
#include <variant>

namespace {

struct Example {
  DesignParts parts;
  std::string text;
};

const Example &example() {
  static const Example made = [] {
    const EngineState state = generated_worked_example();
    Example e{parts_of(state), {}};
    BuildValues build = e.parts.build;
    build.r7 = 10000;
    const auto run = simulate({build, timer_model("ne555"), e.parts.note, e.parts.note + 1.5});
    ScopeSettings scope;
    scope.layout = ScopeLayout::picoscope_fr;
    scope.points = 10000;
    std::mt19937_64 random(1);
    e.text = scope_capture(std::get<SimulatedEnvelope>(run).at_min, e.parts.note, build.vcc, scope,
                           random);
    return e;
  }();
  return made;
}

diagnosis::EnvelopeTrace trace_of(const std::string &text) {
  const auto read = capture::read_capture(
      std::span(reinterpret_cast<const std::uint8_t *>(text.data()), text.size()));
  return std::get<diagnosis::EnvelopeTrace>(
      diagnosis::envelope_trace(std::get<capture::Capture>(read), {}));
}

void BM_FitCaptureOf10000Points(benchmark::State &state) {
  const diagnosis::EnvelopeTrace trace = trace_of(example().text);
  for (auto _ : state) {
    auto fit = diagnosis::fit_stages(trace, example().parts.build, *timer_model("ne555"));
    benchmark::DoNotOptimize(fit);
  }
}
BENCHMARK(BM_FitCaptureOf10000Points)->Unit(benchmark::kMillisecond);

void BM_DiagnoseCaptureOf10000Points(benchmark::State &state) {
  for (auto _ : state) {
    const diagnosis::EnvelopeTrace trace = trace_of(example().text);
    auto found = diagnosis::diagnose_capture(trace, example().parts, *timer_model("ne555"),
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
