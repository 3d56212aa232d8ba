#pragma once

// The circuit as an ngspice input: both settings of the envelope side by side
// (nodes ending in _min and _max), one gate, one transient analysis. It runs
// in ngspice as it is, and the simulator feeds it to the library.

#include <string>
#include <string_view>

#include "engine/build_ranges.h"
#include "engine/timer_models.h"

struct NetlistRequest {
  BuildValues build;
  const TimerModel *model;
  double gate;     // seconds the key is held, from t = 0
  double duration; // seconds simulated
  // How long the gate takes to rise and to fall: a keyboard's gate is
  // sharp; a slow one checks that the trigger still fires.
  double gate_edge = 1e-6;
};

// The node of the envelope for one setting: "env_min" or "env_max".
std::string envelope_node(bool at_max);

// The circuit alone, one line per line ('\n'), ending with ".end": what the
// simulator's library is given, which runs the analysis itself.
std::string spice_circuit(const NetlistRequest &request);

// The same as a file to run. A control block runs the transient analysis and
// writes both envelopes as columns of text (time, env_min, time, env_max)
// into `data_file`, in the folder ngspice runs in: `ngspice -b FILE` is
// enough, and with `-r RAW` the envelopes also go into that raw file. Run
// without -b, ngspice stays at its prompt for "plot env_min env_max".
std::string spice_netlist(const NetlistRequest &request, std::string_view data_file);
