/*
 * Loads ngspice's shared library at run time with dlopen and fills one static table with its four
 * entry points from dlsym.
 */
#include "simulator/ngspice_library.h"
#include "simulator/ngspice_reach.h"

#include <cstdlib>

#include <dlfcn.h>

std::string ngspice_library_file() {
  const char *chosen = std::getenv("ADSR555_NGSPICE");
  // An empty ADSR555_NGSPICE counts as unset and gives the default file name.
  return chosen != nullptr && *chosen != '\0' ? chosen : "libngspice.so.0";
}

const NgspiceCalls *reach_ngspice(std::string &why) {
  // RTLD_NOW resolves all of the library's symbols while loading, so a missing dependency fails
  // here rather than at the first call.
  void *handle = dlopen(ngspice_library_file().c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) {
    why = dlerror();
    return nullptr;
  }
  static NgspiceCalls calls;
  calls.init = reinterpret_cast<decltype(calls.init)>(dlsym(handle, "ngSpice_Init"));
  calls.circ = reinterpret_cast<decltype(calls.circ)>(dlsym(handle, "ngSpice_Circ"));
  calls.command = reinterpret_cast<decltype(calls.command)>(dlsym(handle, "ngSpice_Command"));
  calls.vector = reinterpret_cast<decltype(calls.vector)>(dlsym(handle, "ngGet_Vec_Info"));
  if (!calls.init || !calls.circ || !calls.command || !calls.vector) {
    why = ngspice_library_file() + ": not ngspice's shared library";
    return nullptr;
  }
  return &calls;
}
