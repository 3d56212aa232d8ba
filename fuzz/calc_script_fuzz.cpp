// adsr555-calc's script reader on any bytes, and the run of every script it
// accepts: a script is checked whole before it runs, so a checked script must
// run to its end or stop on a step it names, and never crash.
#include "calc/run.h"
#include "calc/script.h"
#include "files/temporary_file.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <string_view>
#include <system_error>
#include <variant>

namespace {
// Longer scripts only repeat what shorter ones do; they are read, not run.
constexpr std::size_t kLongestRun = 200;
constexpr int kLargestMonteCarlo = 50;
} // namespace

// The fuzzer's scripts name files anywhere. In place of the system's temporary
// files (files/temporary_file.h), this target links these, which write
// nothing: every file's content is still made whole, and reported written.
std::error_code write_temporary(const std::string &target, std::string_view content,
                                std::string &temporary) {
  temporary = target + ".unwritten";
  // Every byte of the content is read, as a write would, so that a bad one
  // is caught here.
  volatile char sum = 0;
  for (const char c : content) {
    sum = sum + c;
  }
  return {};
}

std::error_code move_over(const std::string &, const std::string &) { return {}; }

void discard_temporary(const std::string &) {}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  const std::string_view script(reinterpret_cast<const char *>(data), size);
  const auto parsed = parse_script(script);
  if (const ScriptError *error = std::get_if<ScriptError>(&parsed)) {
    if (error->message.empty() || error->line < 0) {
      std::fprintf(stderr, "script refused without a reason\n");
      std::abort();
    }
    return 0;
  }
  std::vector<Step> steps = std::get<std::vector<Step>>(parsed);
  if (steps.size() > kLongestRun) {
    return 0;
  }
  // Big Monte Carlo runs only repeat small ones.
  for (Step &step : steps) {
    step.tolerance.runs = std::min(step.tolerance.runs, kLargestMonteCarlo);
    step.design.request.tolerances.runs =
        std::min(step.design.request.tolerances.runs, kLargestMonteCarlo);
  }
  // A simulation runs in ngspice's library (a tenth of a second, and
  // allocations of its own the leak checker would report): its arguments are
  // fuzzed here, its runs are tested in tests/simulator.
  // A measurement reads a capture file (fuzzed by capture_read_fuzz) after a
  // Monte Carlo of the bench's builds: its arguments are fuzzed here.
  std::erase_if(steps, [](const Step &step) {
    return step.kind == Step::Kind::simulate || step.kind == Step::Kind::measure;
  });
  // Likewise the lab sheet's simulated curves: the sheet is built without them.
  for (Step &step : steps) {
    step.report.simulate = false;
  }
  std::ostringstream out;
  const std::optional<RunError> stopped = run_script(steps, out);
  if (stopped && (stopped->line <= 0 || stopped->message.empty())) {
    std::fprintf(stderr, "run stopped without naming its step\n");
    std::abort();
  }
  return 0;
}
