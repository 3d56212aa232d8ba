// The engine's cost per command, on an in-memory dialog: reading the template
// texts, a whole "Générer !!!" pass and a whole "Vérifier" pass of the worked
// example. A user waits for these between a click and the first message.
#include "bench/worked_example_form.h"
#include "engine/design_parts.h"
#include "engine/engine.h"
#include "engine/envelope.h"
#include "engine/field_table.h"
#include "engine/robust_design.h"
#include "engine/tolerance.h"
#include "resources/resource_ids.h"
#include "resources/template_fields.h"
#include "session/analysis_job.h"
#include "session/design_session.h"
#include "simulator/simulator.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace {

// The initial texts of the main and level-2 dialog templates, each once.
std::vector<std::string> template_texts() {
  std::set<std::string> texts;
  for (const int dialog : {IDD_MAIN, IDD_LEVEL2}) {
    for (const auto &[control, text] : template_field_texts(dialog)) {
      if (!text.empty()) {
        texts.insert(text);
      }
    }
  }
  return {texts.begin(), texts.end()};
}

void BM_ParseTemplateTexts(benchmark::State &state) {
  const std::vector<std::string> texts = template_texts();
  for (auto _ : state) {
    for (const std::string &text : texts) {
      benchmark::DoNotOptimize(parse_value(text.c_str()));
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<long>(texts.size()));
}
BENCHMARK(BM_ParseTemplateTexts);

void BM_GenerationPass(benchmark::State &state) {
  for (auto _ : state) {
    state.PauseTiming();
    EngineState engine;
    MemoryForm dialog(worked_example(false));
    state.ResumeTiming();
    generate_values(engine, dialog);
    benchmark::DoNotOptimize(engine.sheet.r1_max);
  }
}
BENCHMARK(BM_GenerationPass);

void BM_VerificationPass(benchmark::State &state) {
  for (auto _ : state) {
    state.PauseTiming();
    EngineState engine;
    engine.values_generated = 0;
    MemoryForm dialog(worked_example(true));
    state.ResumeTiming();
    verify_values(engine, dialog);
    benchmark::DoNotOptimize(engine.sheet.rth_high);
  }
}
BENCHMARK(BM_VerificationPass);

// The parts of the worked example in E24, once it has been generated: what
// "parts" and the parts dialog cost.
void BM_PartsOfTheWorkedExample(benchmark::State &state) {
  const EngineState engine = generated_worked_example();
  for (auto _ : state) {
    auto parts = design_parts(engine.sheet, true, {10000, 50000, 10000}, Series::e24);
    benchmark::DoNotOptimize(parts);
  }
}
BENCHMARK(BM_PartsOfTheWorkedExample);

// 10,000 builds drawn within the default tolerances, on one core.
void BM_MonteCarlo10000Builds(benchmark::State &state) {
  const EngineState engine = generated_worked_example();
  const DesignParts parts =
      std::get<DesignParts>(design_parts(engine.sheet, true, {10000, 50000, 10000}, Series::e24));
  const ToleranceSettings settings;
  for (auto _ : state) {
    benchmark::DoNotOptimize(monte_carlo(parts, engine.sheet, settings));
  }
  state.SetLabel("10000 builds");
}
BENCHMARK(BM_MonteCarlo10000Builds)->Unit(benchmark::kMillisecond);

// The same builds judged with a bipolar NE555, real diodes and each chip's
// threshold: every stage in closed form, as "tolerance model=ne555" does.
void BM_MonteCarlo10000BuildsWithAnNe555(benchmark::State &state) {
  const EngineState engine = generated_worked_example();
  const DesignParts parts =
      std::get<DesignParts>(design_parts(engine.sheet, true, {10000, 50000, 10000}, Series::e24));
  ToleranceSettings settings;
  settings.timer = timer_model("ne555");
  for (auto _ : state) {
    benchmark::DoNotOptimize(monte_carlo(parts, engine.sheet, settings));
  }
  state.SetLabel("10000 builds, NE555");
}
BENCHMARK(BM_MonteCarlo10000BuildsWithAnNe555)->Unit(benchmark::kMillisecond);

// Both settings of the worked example's envelope run in ngspice's library
// with a bipolar 555, as "simulate model=ne555" does.
void BM_SimulateBothSettings(benchmark::State &state) {
  const EngineState engine = generated_worked_example();
  const DesignParts parts =
      std::get<DesignParts>(design_parts(engine.sheet, true, {10000, 50000, 10000}, Series::e24));
  const double gate = default_gate(parts.build);
  const NetlistRequest request{parts.build, timer_model("ne555"), gate,
                               envelope(parts.build, gate).duration};
  for (auto _ : state) {
    auto simulated = simulate(request);
    if (!std::holds_alternative<SimulatedEnvelope>(simulated)) {
      state.SkipWithError(std::get<Refusal>(simulated).message.c_str());
      return;
    }
    benchmark::DoNotOptimize(simulated);
  }
}
BENCHMARK(BM_SimulateBothSettings)->Unit(benchmark::kMillisecond);

// A robust design for 95 % of builds, 10,000 builds per evaluation: the
// search, the shares before and after, the variances and the what-if table.
void BM_RobustDesignAt95Percent(benchmark::State &state) {
  const EngineState engine = generated_worked_example();
  const RobustRequest request;
  for (auto _ : state) {
    benchmark::DoNotOptimize(robust_design(engine.sheet, true, {10000, 50000, 10000}, request));
  }
  state.SetLabel("95 %, 10000 builds");
}
BENCHMARK(BM_RobustDesignAt95Percent)->Unit(benchmark::kMillisecond);

// The same design sized for a bipolar NE555, as "design model=ne555" does.
void BM_RobustDesignForAnNe555(benchmark::State &state) {
  const EngineState engine = generated_worked_example();
  RobustRequest request;
  request.tolerances.timer = timer_model("ne555");
  for (auto _ : state) {
    benchmark::DoNotOptimize(robust_design(engine.sheet, true, {10000, 50000, 10000}, request));
  }
  state.SetLabel("95 %, 10000 builds, NE555");
}
BENCHMARK(BM_RobustDesignForAnNe555)->Unit(benchmark::kMillisecond);

// What a keystroke in the parts window's fields costs the window while the
// analysis it asks for is long (ten million builds; a robust design judged
// with a bipolar 555): the analysis before it stopped, the new one started on
// its own thread and waited for as long as a quick one would take. The
// window answers the next event after this, never more than 50 ms.
void BM_KeystrokeBehindALongAnalysis(benchmark::State &state) {
  DesignSession session;
  session.state() = generated_worked_example();
  session.note_generated();
  ToleranceSettings settings;
  settings.runs = int(state.range(0));
  AnalysisRequest request;
  request.tolerances = settings;
  request.timer = state.range(1) ? timer_model("ne555") : nullptr;
  request.build = state.range(1) ? AnalysisRequest::Build::robust : AnalysisRequest::Build::exact;
  std::unique_ptr<AnalysisJob> job;
  std::vector<std::unique_ptr<AnalysisJob>> stopping;
  for (auto _ : state) {
    if (job) {
      job->stop();
      stopping.push_back(std::move(job));
    }
    job = std::make_unique<AnalysisJob>(session.analysis_input(request));
    benchmark::DoNotOptimize(job->wait_for(std::chrono::milliseconds(30)));
    std::erase_if(stopping, [](const std::unique_ptr<AnalysisJob> &stopped) {
      return stopped->wait_for(std::chrono::milliseconds(0));
    });
  }
  state.SetLabel(state.range(1) ? "robust, NE555, 10000 builds" : "10000000 builds");
}
BENCHMARK(BM_KeystrokeBehindALongAnalysis)
    ->Args({10'000'000, 0})
    ->Args({10'000, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace

BENCHMARK_MAIN();
