/*
 * Checks a build and runs its circuit in ngspice, returning the envelope at both knob settings.
 * simulate first refuses any build where some part's value is not at least zero at the minimum or
 * the maximum setting. It then hands spice_circuit's text to simulate_circuit, which splits it
 * into lines, asks ngspice for time and both envelope nodes, and turns a missing library or a
 * failed run into a Refusal.
 */
#include "simulator/simulator.h"

#include <sstream>

#include "engine/circuit.h"
#include "simulator/ngspice_library.h"

Result<SimulatedEnvelope> simulate(const NetlistRequest &request) {
  for (const bool at_max : {false, true}) {
    for (const CircuitPart &part : circuit_parts()) {
      // Written as !(x >= 0) so that a NaN value, which fails every comparison, is refused along
      // with a negative one.
      if (!(part_value(part, request.build, knob_setting(request.build, at_max)) >= 0)) {
        return Refusal{std::string(part.name) +
                       " est négative : ce montage-là ne se construit pas, alors on "
                       "ne le simule pas non plus !"};
      }
    }
  }
  return simulate_circuit(spice_circuit(request));
}

Result<SimulatedEnvelope> simulate_circuit(const std::string &circuit) {
  std::vector<std::string> lines;
  std::istringstream netlist(circuit);
  for (std::string line; std::getline(netlist, line);) {
    lines.push_back(line);
  }
  const NgspiceRun run = run_ngspice(lines, {"time", envelope_node(false), envelope_node(true)});
  if (!run.ran) {
    return Refusal{"Pas de simulation : la bibliothèque de ngspice (" + ngspice_library_file() +
                   ") est introuvable. Installe libngspice0 et réessaie ! (" + run.error + ")"};
  }
  if (!run.error.empty()) {
    return Refusal{"La simulation a planté : ngspice n'a pas réussi à faire tourner le montage (" +
                   run.error + ")"};
  }
  SimulatedEnvelope result;
  const std::vector<double> &time = run.vectors[0];
  for (std::size_t i = 0; i < time.size(); ++i) {
    result.at_min.push_back({time[i], run.vectors[1][i]});
    result.at_max.push_back({time[i], run.vectors[2][i]});
  }
  return result;
}
