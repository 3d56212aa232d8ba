// The engine's cost per command, on an in-memory dialog: reading the template
// texts, a whole "Générer !!!" pass and a whole "Vérifier" pass of the worked
// example. A user waits for these between a click and the first message.
#include "engine/design_parts.h"
#include "engine/engine.h"
#include "engine/tolerance.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <map>
#include <string>
#include <utility>

namespace {

// The initial texts of the main and level-2 dialog templates.
const char *const kTemplateTexts[] = {"15",   "0.7", "10u", "FixMe!", "100m", "500m",
                                      "200m", "5,5", "7,5", "10k",    "50k"};

// A dialog held in memory; messages are dismissed at once.
class MemoryForm : public Form {
public:
  explicit MemoryForm(std::map<int, std::string> fields) : fields_(std::move(fields)) {}
  int read_field(int control, char *buffer, int size) override {
    const std::string &text = fields_[control];
    const std::size_t copied = std::min(text.size(), static_cast<std::size_t>(size - 1));
    std::memcpy(buffer, text.data(), copied);
    buffer[copied] = '\0';
    return static_cast<int>(copied);
  }
  void write_field(int control, const char *text) override { fields_[control] = text; }
  void show_message(const char *text, const char *) override { benchmark::DoNotOptimize(text); }

private:
  std::map<int, std::string> fields_;
};

// The worked example: the template with C 0.00001, R3+R4 10k, R5 1k and a
// shortest decay of 200m; its eight resistors when `with_outputs`.
std::map<int, std::string> worked_example(bool with_outputs) {
  std::map<int, std::string> fields = {
      {204, "15"},    {141, "0.7"},   {49245, "0.00001"}, {45149, "10k"}, {229, "1k"},
      {2645, "100m"}, {2650, "500m"}, {3557, "200m"},     {3562, "500m"}, {293, "5,5"},
      {298, "7,5"},   {3669, "200m"}, {3674, "500m"},     {81, ""},       {82, ""},
      {1345, ""},     {1354, ""},     {86, ""},           {87, ""},       {88, ""},
      {89, ""}};
  if (with_outputs) {
    const std::pair<int, const char *> outputs[] = {{81, "5668"},   {82, "1606"},  {1345, "3520"},
                                                    {1354, "4987"}, {86, "36410"}, {87, "9102"},
                                                    {88, "6000"},   {89, "4000"}};
    for (const auto &[control, text] : outputs)
      fields[control] = text;
  }
  return fields;
}

void BM_ParseTemplateTexts(benchmark::State &state) {
  for (auto _ : state)
    for (const char *text : kTemplateTexts)
      benchmark::DoNotOptimize(parse_value(text));
  state.SetItemsProcessed(state.iterations() * static_cast<long>(std::size(kTemplateTexts)));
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
EngineState generated_worked_example() {
  EngineState engine;
  MemoryForm dialog(worked_example(false));
  generate_values(engine, dialog);
  return engine;
}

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

} // namespace

BENCHMARK_MAIN();
