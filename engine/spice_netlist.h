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
};

// The node of the envelope for one setting: "env_min" or "env_max".
std::string envelope_node(bool at_max);

// The netlist, one line per line ('\n'), ending with ".end".
std::string spice_netlist(const NetlistRequest &request);
