#pragma once

// The circuit run in ngspice, through its shared library, loaded when first
// needed: without it everything else still works and the simulation says why
// it cannot run.

#include <string>
#include <variant>
#include <vector>

#include "engine/envelope.h"
#include "engine/refusal.h"
#include "engine/spice_netlist.h"

struct SimulatedEnvelope {
  std::vector<EnvelopePoint> at_min; // the netlist's env_min
  std::vector<EnvelopePoint> at_max;
};

Result<SimulatedEnvelope> simulate(const NetlistRequest &request);

// A circuit's text as spice_circuit writes it (both settings' envelope
// nodes), run as it is.
Result<SimulatedEnvelope> simulate_circuit(const std::string &circuit);
