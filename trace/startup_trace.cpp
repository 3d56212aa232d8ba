#include "trace/startup_trace.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace {

// Read once, at the first mark: the environment does not change under a
// starting program.
bool tracing() {
  static bool traced = std::getenv("ADSR555_STARTUP_TRACE") != nullptr;
  return traced;
}

// Marks may come from the thread that decodes the first tune.
std::atomic<bool> g_painted{false};

void write_mark(const char *milestone) {
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
  std::fprintf(stderr, "startup %.6f %s\n", seconds, milestone);
}

} // namespace

void mark_startup(const char *milestone) {
  if (!g_painted && tracing()) {
    write_mark(milestone);
  }
}

void mark_first_paint() {
  if (!g_painted.exchange(true) && tracing()) {
    write_mark("first paint");
  }
}
