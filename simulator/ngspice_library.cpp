#include "ngspice_library.h"

#include <cstdlib>
#include <cstring>
#include <mutex>

#ifdef ADSR555_NGSPICE_STATIC
#define SHARED_MODULE
#endif
#include <ngspice/sharedspice.h>

#ifndef ADSR555_NGSPICE_STATIC
#include <dlfcn.h>
#endif

namespace {

struct Calls {
  decltype(&ngSpice_Init) init = nullptr;
  decltype(&ngSpice_Circ) circ = nullptr;
  decltype(&ngSpice_Command) command = nullptr;
  decltype(&ngGet_Vec_Info) vector = nullptr;
};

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

// The calls, once the library is loaded and started; empty when it cannot be.
const Calls *library(std::string &why) {
  static Calls calls;
  static std::string failure;
  static const bool loaded = [] {
#ifdef ADSR555_NGSPICE_STATIC
    calls = {&ngSpice_Init, &ngSpice_Circ, &ngSpice_Command, &ngGet_Vec_Info};
#else
    void *handle = dlopen(ngspice_library_file().c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
      failure = dlerror();
      return false;
    }
    calls.init = reinterpret_cast<decltype(calls.init)>(dlsym(handle, "ngSpice_Init"));
    calls.circ = reinterpret_cast<decltype(calls.circ)>(dlsym(handle, "ngSpice_Circ"));
    calls.command = reinterpret_cast<decltype(calls.command)>(dlsym(handle, "ngSpice_Command"));
    calls.vector = reinterpret_cast<decltype(calls.vector)>(dlsym(handle, "ngGet_Vec_Info"));
    if (!calls.init || !calls.circ || !calls.command || !calls.vector) {
      failure = ngspice_library_file() + ": not ngspice's shared library";
      return false;
    }
#endif
    calls.init(on_output, on_status, on_exit, nullptr, nullptr, nullptr, nullptr);
    return true;
  }();
  why = failure;
  return loaded ? &calls : nullptr;
}

int command(const Calls &calls, const char *text) {
  std::string copy = text;
  return calls.command(copy.data());
}

} // namespace

std::string ngspice_library_file() {
  const char *chosen = std::getenv("ADSR555_NGSPICE");
  return chosen != nullptr && *chosen != '\0' ? chosen : "libngspice.so.0";
}

NgspiceRun run_ngspice(const std::vector<std::string> &netlist_lines,
                       const std::vector<std::string> &vector_names) {
  const std::lock_guard<std::mutex> lock(one_run_at_a_time);
  NgspiceRun run;
  const Calls *calls = library(run.error);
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
