#pragma once

// ngspice's shared-library interface, as the few calls the simulator makes.
// On Linux the library is loaded at run time (ADSR555_NGSPICE names another
// file, for tests); on Windows it is linked in. Nothing outside this folder
// sees it.

#include <string>
#include <vector>

struct NgspiceRun {
  bool ran = false;
  std::string error;                        // ngspice's own words when it failed
  std::vector<std::vector<double>> vectors; // as asked for, each the length of the run
};

// Loads the circuit, runs its analysis and reads the vectors named. One run
// at a time in the whole process. Empty `error` and `ran` false: the library
// could not be loaded (`error` then says which file).
NgspiceRun run_ngspice(const std::vector<std::string> &netlist_lines,
                       const std::vector<std::string> &vector_names);

// Where the library comes from (the file loaded, on Linux), for messages.
std::string ngspice_library_file();
