#pragma once

// The build's circuit as ngspice runs it, put beside what the formulas and
// the chosen 555's closed forms say of each stage: what "simulate" shows and
// a netlist lets a student run on their own.

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "engine/design_parts.h"
#include "engine/envelope.h"
#include "engine/spice_netlist.h"
#include "engine/stage_measure.h"
#include "simulator/simulator.h"

// The run of the parts' circuit with a 555: a key held `gate` seconds (unset:
// as long as the envelope holds it), simulated as long as the envelope lasts.
NetlistRequest circuit_run(const DesignParts &parts, const TimerModel *timer,
                           std::optional<double> gate);

// The run as an ngspice input file writing its envelopes into `data_file`.
std::string circuit_netlist(const NetlistRequest &run, std::string_view data_file);

// Each setting's stages (index 0: the knobs at zero, 1: at full travel) read
// off the formulas' curves, off the simulated ones, and as the 555's closed
// forms give them.
struct SimulatedStages {
  Envelope formulas;
  SimulatedEnvelope simulated;
  std::array<MeasuredStages, 2> formula, measured, realistic;
};
// Why the simulator could not run the circuit, in French, when it could not.
Result<SimulatedStages> simulate_stages(const NetlistRequest &run);

// The schematic's components: every part of the circuit and the 555.
std::size_t circuit_component_count();
