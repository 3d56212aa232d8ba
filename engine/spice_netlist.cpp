#include "engine/spice_netlist.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "engine/circuit.h"

namespace {

// Nine significant digits, the same text on every system (no C library
// printf in between).
std::string number(double value) {
  char text[32];
  const auto end = std::to_chars(text, text + sizeof text, value, std::chars_format::general, 9);
  return std::string(text, end.ptr);
}

bool shared(std::string_view node) { return node == "0" || node == "vcc" || node == "gate"; }

std::string node_of(std::string_view node, std::string_view suffix) {
  return shared(node) ? std::string(node) : std::string(node) + std::string(suffix);
}

// SPICE refuses a resistor of 0 ohm: a knob at zero is a milliohm.
constexpr double kSmallestResistor = 1e-3;

// The 555 from the simulator's own elements: the control pin's divider sets
// both comparators (THR against CV, TRIG against CV/2), a flip-flop with
// 10 microseconds' delay remembers (a shorter one stalls the simulator's time
// steps on some circuits), RESET below 0.7 V clears it. When high, the
// output follows Vcc less the model's drop: a bipolar 555's Darlington as
// the law has it (a junction, the resistor across the output transistor and
// that transistor), and the resistance in series; when low, it sinks.
std::string timer_subcircuit(const TimerModel &model, const BuildValues &build) {
  const double vcc = build.vcc;
  const double top = 10e3 * (1 / (model.threshold_fraction + build.threshold_shift) - 1);
  std::string text;
  text += "* " + std::string(model.description) + " (pins 1 to 8)\n";
  text += ".subckt T555 gnd trig out reset cv thr dis vcc\n";
  text += "Rtop vcc cv " + number(top) + "\n";
  text += "Rmid cv half 5k\n";
  text += "Rlow half gnd 5k\n";
  text += "Bset qs gnd V = v(reset,gnd) < 0.7 ? 0 : (v(trig,gnd) < v(half,gnd) ? 1 : "
          "(v(thr,gnd) > v(cv,gnd) ? 0 : (v(q,gnd) > 0.5 ? 1 : 0)))\n";
  text += "Rq qs q 10k\n";
  text += "Cq q gnd 1n\n";
  text += "Bout high gnd V = v(q,gnd) * v(vcc,gnd)\n";
  std::string stage = "high";
  if (const DarlingtonDrop &pair = model.output.darlington; pair.present()) {
    // The driver a junction carrying the resistor's current, the output
    // transistor one whose base current nothing here needs.
    text += "Ddrv high pair DDRV\n";
    text += "Rpair pair drop " + number(pair.bypass_ohms) + "\n";
    text += "Qpair high pair drop QPAIR\n";
    text += ".model DDRV D(IS=" + number(pair.driver.scale_amperes) +
            " N=" + number(pair.driver.volts_per_e / kThermalVolts) + ")\n";
    text += ".model QPAIR NPN(IS=" + number(pair.output.scale_amperes) +
            " NF=" + number(pair.output.volts_per_e / kThermalVolts) + " BF=1e6)\n";
    stage = "drop";
  }
  text += "Rout " + stage + " out " + number(output_ohms(model, vcc)) + "\n";
  text += "Bsink out gnd I = v(out,gnd) * (1 - v(q,gnd)) / 10\n";
  // The discharge transistor, on: its saturation voltage (a bipolar one's),
  // then its resistance.
  std::string discharge = "dis";
  if (model.discharge_offset > 0) {
    text += "Vdis dis dison " + number(model.discharge_offset) + "\n";
    discharge = "dison";
  }
  text += "Bdis " + discharge + " gnd I = v(" + discharge + ",gnd) * ((1 - v(q,gnd)) / " +
          number(model.discharge_resistance) + " + 1e-12)\n";
  text += ".ends\n";
  return text;
}

std::string diode_models(const TimerModel &model) {
  if (model.real_diodes) {
    const DiodeModel &d = kSmallSignalDiode;
    return "* 1N4148\n.model D1N4148 D(IS=" + number(d.saturation_current) +
           " N=" + number(d.emission) + " RS=" + number(d.series_ohms) +
           " CJO=" + number(d.junction_capacitance) + " TT=" + number(d.transit_time) + ")\n";
  }
  // The formulas' diode: a switch, 10 milliohms forward, open backwards,
  // with the drop the formulas give it.
  return "* diode des formules : un interrupteur, plus la chute comptée par les formules\n"
         ".subckt DIDEAL a k params: drop=0\n"
         "Vdrop a m {drop}\n"
         "Bsw m k I = v(m,k) > 0 ? v(m,k) * 100 : v(m,k) * 1e-12\n"
         ".ends\n";
}

// Q1 as a real junction transistor, so that its base draws current and
// shows the voltage a 2N3904 or a BC547 sees: a generic small-signal NPN
// (our own round figures, not a maker's model) with the least gain those
// parts are sold with at a milliampere, so that what fires here fires on
// the bench.
constexpr std::string_view kSwitchTransistor = "QNPN";
std::string transistor_model() {
  return "* NPN de commutation (2N3904, BC547…) : gain 100\n"
         ".model " +
         std::string(kSwitchTransistor) + " NPN(IS=1e-14 BF=100 VAF=100 CJE=4p CJC=3p TF=0.4n)\n";
}

double formula_drop(const CircuitPart &part, const BuildValues &build) {
  switch (part.drop) {
  case FormulaDrop::none:
    return 0;
  case FormulaDrop::sheet_vd:
    return build.vd;
  case FormulaDrop::junction:
    return kJunctionDrop;
  }
  return 0;
}

std::string part_line(const CircuitPart &part, const NetlistRequest &request,
                      const KnobSetting &setting, std::string_view suffix) {
  const std::string name = std::string(part.name) + std::string(suffix);
  const std::string from = node_of(part.from, suffix), to = node_of(part.to, suffix);
  const double value = part_value(part, request.build, setting);
  switch (part.kind) {
  case PartKind::resistor:
  case PartKind::knob:
    return name + " " + from + " " + to + " " + number(std::max(value, kSmallestResistor));
  case PartKind::capacitor:
    return name + " " + from + " " + to + " " + number(value);
  case PartKind::diode:
    if (request.model->real_diodes) {
      return name + " " + from + " " + to + " D1N4148";
    }
    return "X" + name + " " + from + " " + to +
           " DIDEAL params: drop=" + number(formula_drop(part, request.build));
  case PartKind::transistor:
    return name + " " + from + " " + node_of(part.control, suffix) + " " + to + " " +
           std::string(kSwitchTransistor);
  case PartKind::timer:
  case PartKind::supply:
  case PartKind::gate_input:
    break;
  }
  return {};
}

std::string setting_block(const NetlistRequest &request, bool at_max) {
  const std::string suffix = at_max ? "_max" : "_min";
  const KnobSetting setting = knob_setting(request.build, at_max);
  std::string text = at_max ? "* Potards au maximum, sustain au repère R4 Max\n"
                            : "* Potards à zéro, sustain au repère R4 Min\n";
  text += "XU1" + suffix;
  for (const TimerPin &pin : kTimerPins) {
    text += " " + node_of(pin.node, suffix);
  }
  text += " T555\n";
  for (const CircuitPart &part : circuit_parts()) {
    std::string line = part_line(part, request, setting, suffix);
    if (!line.empty()) {
      text += line + "\n";
    }
  }
  return text;
}

} // namespace

std::string envelope_node(bool at_max) {
  return std::string(kEnvelopeNode) + (at_max ? "_max" : "_min");
}

std::string spice_circuit(const NetlistRequest &request) {
  const BuildValues &b = request.build;
  const Range attack = build_ranges(b)[Stage::attack];
  const Range decay = build_ranges(b)[Stage::decay];
  const Range release = build_ranges(b)[Stage::release];
  double shortest = std::min({attack.min, decay.min, release.min, request.gate});
  if (!(shortest > 0) || !std::isfinite(shortest)) {
    shortest = request.duration;
  }
  const double max_step = std::min(shortest / 200, request.duration / 1000);

  std::string text = "* Générateur d'enveloppe ADSR à 555 (" +
                     std::string(request.model->description) + "), gate de " +
                     number(request.gate) + " s\n";
  text += "* ngspice -b ce_fichier.cir : les enveloppes en colonnes de texte ; ngspice "
          "ce_fichier.cir, puis : plot " +
          envelope_node(false) + " " + envelope_node(true) + "\n";
  text += timer_subcircuit(*request.model, request.build);
  text += diode_models(*request.model);
  text += transistor_model();
  text += "V1 vcc 0 " + number(b.vcc) + "\n";
  // The key: pressed at 0, held `gate` seconds, once.
  const std::string edge = number(request.gate_edge);
  text += "V2 gate 0 PULSE(0 " + number(b.vcc) + " 0 " + edge + " " + edge + " " +
          number(request.gate) + " " + number(2 * request.duration + request.gate) + ")\n";
  text += setting_block(request, false);
  text += setting_block(request, true);
  // Gear's method: no trapezoidal ringing when a step spans the flip-flop's
  // switching. Currents agree to 100 pA rather than 1 pA: Q1's pulse
  // ends while the flip-flop's behavioural sources settle, and a finer
  // tolerance stalls the time steps there on some builds; the circuit's
  // currents are microamperes and more.
  text += ".options method=gear maxord=2 abstol=1e-10\n";
  text += ".tran " + number(request.duration / 2000) + " " + number(request.duration) + " 0 " +
          number(max_step) + "\n";
  text += ".end\n";
  return text;
}

std::string spice_netlist(const NetlistRequest &request, std::string_view data_file) {
  std::string text = spice_circuit(request);
  text.erase(text.size() - std::string_view(".end\n").size());
  const std::string nodes = envelope_node(false) + " " + envelope_node(true);
  // In batch mode ngspice runs no analysis by itself once a control block is
  // there: the block runs it, writes the raw file -r asked for, and quits.
  text += ".control\n"
          "run\n"
          "wrdata " +
          std::string(data_file) + " " + nodes +
          "\n"
          "if $?batchmode\n"
          "  if $?rawfile\n"
          "    write $rawfile " +
          nodes +
          "\n"
          "  end\n"
          "  quit 0\n"
          "end\n"
          ".endc\n"
          ".end\n";
  return text;
}
