#include "simulator/ngspice_library.h"

#include <cstring>
#include <mutex>

#include "simulator/ngspice_reach.h"

namespace {

// What the library says while it works; its errors are kept.
struct Listener {
  std::string errors;
  bool exited = false;
};

Listener listener;
std::mutex one_run_at_a_time;

int on_output(char *line, int, void *) {
  // Lines come as "stdout ..." or "stderr ...".
  const char *text = std::strncmp(line, "stderr ", 7) == 0 ? line + 7 : nullptr;
  if (text != nullptr &&
      (std::strstr(text, "rror") != nullptr || std::strstr(text, "too small") != nullptr ||
       std::strstr(text, "aborted") != nullptr)) {
    if (!listener.errors.empty()) {
      listener.errors += " ";
    }
    listener.errors += text;
  }
  return 0;
}

int on_status(char *, int, void *) { return 0; }

// ngspice asks to end the program on a fatal error: only its run ends.
int on_exit(int, NG_BOOL, NG_BOOL, int, void *) {
  listener.exited = true;
  return 0;
}

// The calls, once the library is reached and started; null when it cannot be.
const NgspiceCalls *library(std::string &why) {
  static std::string failure;
  static const NgspiceCalls *const calls = [] {
    const NgspiceCalls *reached = reach_ngspice(failure);
    if (reached != nullptr) {
      reached->init(on_output, on_status, on_exit, nullptr, nullptr, nullptr, nullptr);
    }
    return reached;
  }();
  why = failure;
  return calls;
}

int command(const NgspiceCalls &calls, const char *text) {
  std::string copy = text;
  return calls.command(copy.data());
}

} // namespace

NgspiceRun run_ngspice(const std::vector<std::string> &netlist_lines,
                       const std::vector<std::string> &vector_names) {
  const std::lock_guard<std::mutex> lock(one_run_at_a_time);
  NgspiceRun run;
  const NgspiceCalls *calls = library(run.error);
  if (calls == nullptr) {
    return run;
  }
  if (listener.exited) {
    run.error = "ngspice stopped after an earlier fatal error";
    return run;
  }
  listener.errors.clear();
  // Free the previous circuit and its results before the next.
  command(*calls, "destroy all");
  command(*calls, "remcirc");

  std::vector<std::string> lines = netlist_lines;
  std::vector<char *> pointers;
  for (std::string &line : lines) {
    pointers.push_back(line.data());
  }
  pointers.push_back(nullptr);
  if (calls->circ(pointers.data()) != 0 || !listener.errors.empty() || listener.exited) {
    run.ran = true;
    run.error = listener.errors.empty() ? "the circuit was refused" : listener.errors;
    return run;
  }
  const int status = command(*calls, "run");
  run.ran = true;
  if (status != 0 || !listener.errors.empty() || listener.exited) {
    run.error = listener.errors.empty() ? "the run failed" : listener.errors;
    return run;
  }
  for (const std::string &name : vector_names) {
    std::string copy = name;
    const pvector_info info = calls->vector(copy.data());
    if (info == nullptr || info->v_realdata == nullptr) {
      run.error = "no vector " + name;
      return run;
    }
    run.vectors.emplace_back(info->v_realdata, info->v_realdata + info->v_length);
  }
  return run;
}
