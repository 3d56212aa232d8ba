// The capture importer on a deep memory saved as text: a million rows of a
// time and two channels, as a PicoScope writes them, read from the disk.
// Targets (bench/run_benchmarks.py): under 0.5 s, and the process's peak
// resident memory under 100 MB (the file is written row by row, so the peak
// is the reader's).
#include "capture/read_capture.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <variant>

#include <sys/resource.h>
#include <unistd.h>

namespace {

constexpr int kRows = 1'000'000;

std::filesystem::path million_rows() {
  static const std::filesystem::path path = [] {
    const auto file = std::filesystem::temp_directory_path() /
                      ("capture_bench_" + std::to_string(::getpid()) + ".csv");
    std::FILE *out = std::fopen(file.c_str(), "w");
    std::fputs("Time,Channel A,Channel B\n(ms),(V),(mV)\n\n", out);
    for (int i = 0; i < kRows; ++i) {
      std::fprintf(out, "%.6f,%.5f,%.2f\n", -100.0 + i * 1e-3, 0.001 * (i % 5000),
                   -250.0 + (i % 777));
    }
    std::fclose(out);
    return file;
  }();
  return path;
}

double peak_megabytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024; // kilobytes on Linux
}

void BM_ReadMillionRowCsv(benchmark::State &state) {
  const auto path = million_rows();
  std::size_t points = 0;
  for (auto _ : state) {
    const auto result = capture::read_capture(path);
    if (!std::holds_alternative<capture::Capture>(result)) {
      state.SkipWithError(std::get<capture::Refusal>(result).message.c_str());
      return;
    }
    points = std::get<capture::Capture>(result).points();
  }
  state.counters["points"] = static_cast<double>(points);
  state.counters["peak_MB"] = peak_megabytes();
}
BENCHMARK(BM_ReadMillionRowCsv)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::filesystem::remove(million_rows());
  return 0;
}
