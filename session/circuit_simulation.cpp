/*
 * Turns parts and a gate into a simulation request, writes that request as an ngspice netlist, or
 * runs it. For a run, it gathers each knob setting's stage times from three sources: the formula
 * envelope's curves, the simulated curves, and the 555 model's closed forms.
 */
#include "session/circuit_simulation.h"

#include "engine/circuit.h"
#include "engine/realistic_formulas.h"
#include "session/build_envelope.h"

NetlistRequest circuit_run(const DesignParts &parts, const TimerModel *timer,
                           std::optional<double> gate) {
  const Envelope note = build_envelope(parts, gate);
  // The gate and simulated length come from the envelope, so an unset gate becomes the build's
  // suggested one.
  return {parts.build, timer, note.gate, note.duration};
}

std::string circuit_netlist(const NetlistRequest &run, std::string_view data_file) {
  return spice_netlist(run, data_file);
}

Result<SimulatedStages> simulate_stages(const NetlistRequest &run) {
  auto simulation = simulate(run);
  if (const Refusal *failure = std::get_if<Refusal>(&simulation)) {
    return *failure;
  }
  SimulatedStages stages{envelope(run.build, run.gate),
                         std::get<SimulatedEnvelope>(std::move(simulation)),
                         {},
                         {},
                         {}};
  const TimerModel &model = *run.model;
  // Simulated curves are measured against the model's threshold: a fraction of 0.5 at 12 V gives 6
  // V.
  const double threshold = model.threshold_fraction * run.build.vcc;
  // false fills index 0 (knobs at zero) and true fills index 1 (full travel).
  for (const bool at_max : {false, true}) {
    const Envelope &formulas = stages.formulas;
    // The formula curves are measured at the envelope's own threshold, not the model's.
    stages.formula[at_max] = measure_stages((at_max ? formulas.at_max : formulas.at_min).points,
                                            run.gate, formulas.threshold);
    stages.measured[at_max] = measure_stages(
        at_max ? stages.simulated.at_max : stages.simulated.at_min, run.gate, threshold);
    const RealisticStages closed =
        realistic_stages(run.build, knob_setting(run.build, at_max), model, run.gate);
    stages.realistic[at_max] = {closed.attack, closed.decay, closed.sustain, closed.release,
                                closed.release_end_level};
  }
  return stages;
}

// The circuit's parts plus one for the 555.
std::size_t circuit_component_count() { return circuit_parts().size() + 1; }
