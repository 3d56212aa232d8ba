#include "calc/circuit_commands.h"

#include <cmath>
#include <set>
#include <sstream>
#include <variant>

#include "calc/command_arguments.h"
#include "calc/json_lines.h"
#include "documents/breadboard_figure.h"
#include "documents/breadboard_layout.h"
#include "documents/envelope_figure.h"
#include "documents/schematic_figure.h"
#include "documents/svg_figure.h"
#include "files/whole_files.h"
#include "session/choices.h"
#include "session/circuit_simulation.h"
#include "session/limits.h"

namespace {

std::string quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

std::string parse_circuit_arguments(std::string_view command,
                                    std::initializer_list<std::string_view> keys,
                                    const std::vector<std::string_view> &words,
                                    CircuitArguments &arguments) {
  std::set<std::string_view> seen;
  for (const std::string_view word : words) {
    const std::size_t equals = word.find('=');
    const std::string_view key = word.substr(0, equals);
    const std::string_view value =
        equals == std::string_view::npos ? std::string_view{} : word.substr(equals + 1);
    bool known = false;
    std::string listed;
    for (const std::string_view k : keys) {
      listed += (listed.empty() ? "" : " ") + std::string(k) + "=";
      known |= k == key && equals != std::string_view::npos;
    }
    const std::string bad = std::string(command) + ": " + quoted(word) + " ";
    if (!known) {
      return bad + "is not one of " + listed;
    }
    if (!seen.insert(key).second) {
      return std::string(command) + ": " + std::string(key) + "= is given twice";
    }
    if (key == "model") {
      if (named_timer(value) == nullptr) {
        return bad + "is not a 555 model: " + timer_names();
      }
      arguments.model = value;
    } else if (key == "gate") {
      double seconds = 0;
      if (!read_gate(value, seconds)) {
        return bad + gate_complaint();
      }
      arguments.gate = seconds;
    } else if (value.empty()) {
      return bad + "names no file";
    } else {
      (key == "cir"   ? arguments.cir_path
       : key == "csv" ? arguments.csv_path
                      : arguments.svg_path) = value;
    }
  }
  return {};
}

std::string member(std::string_view name, const std::string &json) {
  return json_string(name) + ":" + json;
}

std::string optional_number(const std::optional<double> &value) {
  return value ? json_number(*value) : "null";
}

std::string optional_pair(const std::optional<double> &first, const std::optional<double> &second) {
  return "[" + optional_number(first) + "," + optional_number(second) + "]";
}

std::optional<double> deviation(const std::optional<double> &simulated,
                                std::optional<double> formula) {
  if (!simulated || !formula || *formula == 0) {
    return std::nullopt;
  }
  return (*simulated - *formula) / *formula * 100;
}

NetlistRequest request_for(const DesignParts &parts, const CircuitArguments &arguments) {
  return circuit_run(parts, named_timer(arguments.model), arguments.gate);
}

// The formulas' curve at the simulation's instants, for the CSV file.
double formula_at(const EnvelopeCurve &curve, double t) {
  const auto &points = curve.points;
  for (std::size_t i = 1; i < points.size(); ++i) {
    if (points[i].seconds >= t) {
      const double span = points[i].seconds - points[i - 1].seconds;
      return span > 0 ? points[i - 1].volts + (t - points[i - 1].seconds) / span *
                                                  (points[i].volts - points[i - 1].volts)
                      : points[i].volts;
    }
  }
  return points.empty() ? 0 : points.back().volts;
}

std::string simulation_csv(const Envelope &formulas, const SimulatedEnvelope &simulated) {
  std::string csv = "temps_s,formules_min_v,formules_max_v,simule_min_v,simule_max_v\n";
  for (std::size_t i = 0; i < simulated.at_min.size(); ++i) {
    const double t = simulated.at_min[i].seconds;
    csv += csv_number(t) + "," + csv_number(formula_at(formulas.at_min, t)) + "," +
           csv_number(formula_at(formulas.at_max, t)) + "," +
           csv_number(simulated.at_min[i].volts) + "," + csv_number(simulated.at_max[i].volts) +
           "\n";
  }
  return csv;
}

} // namespace

std::string parse_netlist_arguments(const std::vector<std::string_view> &words, Step &step) {
  return parse_circuit_arguments("netlist", {"cir", "model", "gate"}, words, step.circuit);
}

std::string parse_simulate_arguments(const std::vector<std::string_view> &words, Step &step) {
  return parse_circuit_arguments("simulate", {"model", "gate", "csv", "svg"}, words, step.circuit);
}

std::string parse_schematic_arguments(const std::vector<std::string_view> &words, Step &step) {
  return parse_circuit_arguments("schematic", {"svg"}, words, step.circuit);
}

std::string parse_breadboard_arguments(const std::vector<std::string_view> &words, Step &step) {
  return parse_circuit_arguments("breadboard", {"svg"}, words, step.circuit);
}

std::optional<std::string> run_breadboard(const DesignSession &session,
                                          const CircuitArguments &arguments, std::ostream &out) {
  const std::optional<DesignParts> parts = session_parts(session, out);
  if (!parts) {
    return std::nullopt;
  }
  if (!arguments.svg_path.empty()) {
    const std::string svg = svg_document(breadboard_figure(*parts), "Plan de câblage");
    if (const std::error_code error = write_whole_file(arguments.svg_path, svg)) {
      return "cannot write " + arguments.svg_path + ": " + error.message();
    }
  }
  const BreadboardPlan plan = breadboard_plan(*parts);
  out << "{\"breadboard\":{" << member("placed", std::to_string(plan.placements.size())) << ","
      << member("wires", std::to_string(plan.wires.size()));
  if (!arguments.svg_path.empty()) {
    out << "," << member("svg", json_string(arguments.svg_path));
  }
  out << "}}\n";
  return std::nullopt;
}

std::optional<std::string> run_schematic(const DesignSession &session,
                                         const CircuitArguments &arguments, std::ostream &out) {
  const std::optional<DesignParts> parts = session_parts(session, out);
  if (!parts) {
    return std::nullopt;
  }
  const std::string svg = svg_document(schematic_figure(*parts), "Schéma du montage");
  if (!arguments.svg_path.empty()) {
    if (const std::error_code error = write_whole_file(arguments.svg_path, svg)) {
      return "cannot write " + arguments.svg_path + ": " + error.message();
    }
  }
  out << "{\"schematic\":{" << member("components", std::to_string(circuit_component_count()));
  if (!arguments.svg_path.empty()) {
    out << "," << member("svg", json_string(arguments.svg_path));
  }
  out << "}}\n";
  return std::nullopt;
}

namespace {

// Where the netlist run in batch writes its envelopes: its own name as text
// ("montage.cir" → "montage.txt"), in the folder ngspice runs in;
// "enveloppe.txt" for a netlist printed. The name is UTF-8, cut by hand: a
// path object would read it in the system's code page on Windows.
std::string netlist_data_file(const std::string &cir_path) {
  std::string name = cir_path.substr(cir_path.find_last_of("/\\") + 1);
  if (const std::size_t dot = name.rfind('.'); dot != std::string::npos && dot > 0) {
    name.erase(dot);
  }
  return (name.empty() ? std::string("enveloppe") : name) + ".txt";
}

} // namespace

std::optional<std::string> run_netlist(const DesignSession &session,
                                       const CircuitArguments &arguments, std::ostream &out) {
  const std::optional<DesignParts> parts = session_parts(session, out);
  if (!parts) {
    return std::nullopt;
  }
  const NetlistRequest request = request_for(*parts, arguments);
  const std::string netlist = circuit_netlist(request, netlist_data_file(arguments.cir_path));
  out << "{\"netlist\":{" << member("model", json_string(arguments.model)) << ","
      << member("gate", json_number(request.gate)) << ","
      << member("duration", json_number(request.duration)) << ",";
  if (arguments.cir_path.empty()) {
    out << member("text", json_string(netlist)) << "}}\n";
    return std::nullopt;
  }
  if (const std::error_code error = write_whole_file(arguments.cir_path, netlist)) {
    return "cannot write " + arguments.cir_path + ": " + error.message();
  }
  out << member("cir", json_string(arguments.cir_path)) << "}}\n";
  return std::nullopt;
}

std::optional<std::string> run_simulate(const DesignSession &session,
                                        const CircuitArguments &arguments, std::ostream &events) {
  std::ostringstream out; // printed once the files are written
  const std::optional<DesignParts> parts = session_parts(session, events);
  if (!parts) {
    return std::nullopt;
  }
  const NetlistRequest request = request_for(*parts, arguments);
  const auto simulation = simulate_stages(request);
  if (const Refusal *failure = std::get_if<Refusal>(&simulation)) {
    events << "{\"error\":" << json_string(failure->message) << "}\n";
    return std::nullopt;
  }
  const SimulatedStages &stages = std::get<SimulatedStages>(simulation);
  const Envelope &formulas = stages.formulas;
  const SimulatedEnvelope &simulated = stages.simulated;
  const auto &formula = stages.formula, &measured = stages.measured, &realistic = stages.realistic;
  const TimerModel &model = *request.model;
  const auto stage_line = [&](std::string_view name, auto field) {
    const auto f0 = formula[0].*field, f1 = formula[1].*field;
    const auto m0 = measured[0].*field, m1 = measured[1].*field;
    out << "{" << member("stage", json_string(name)) << ","
        << member("formula", optional_pair(f0, f1)) << ","
        << member("simulated", optional_pair(m0, m1)) << ","
        << member("deviation_pct", optional_pair(deviation(m0, f0), deviation(m1, f1)));
    const auto r0 = realistic[0].*field, r1 = realistic[1].*field;
    out << "," << member("realistic", optional_pair(r0, r1)) << ","
        << member("realistic_deviation_pct", optional_pair(deviation(m0, r0), deviation(m1, r1)))
        << "}\n";
  };
  out << "{\"simulate\":{" << member("model", json_string(model.name)) << ","
      << member("gate", json_number(request.gate)) << ","
      << member("duration", json_number(request.duration)) << ","
      << member("points", std::to_string(simulated.at_min.size())) << "}}\n";
  stage_line("attack", &MeasuredStages::attack);
  stage_line("decay", &MeasuredStages::decay);
  stage_line("sustain", &MeasuredStages::sustain);
  stage_line("release", &MeasuredStages::release);

  // What C still holds when the release is over.
  out << "{"
      << member("release_end_level",
                optional_pair(measured[0].release_end_level, measured[1].release_end_level))
      << ","
      << member("realistic",
                optional_pair(realistic[0].release_end_level, realistic[1].release_end_level))
      << "}\n";

  // Every file asked for, or none of them.
  std::string csv, svg;
  std::vector<FileToWrite> files;
  if (!arguments.csv_path.empty()) {
    csv = simulation_csv(formulas, simulated);
    files.push_back({arguments.csv_path, csv});
  }
  if (!arguments.svg_path.empty()) {
    Figure figure = envelope_figure(formulas, kEnvelopeFile.width, kEnvelopeFile.height);
    overlay_simulation(figure, formulas, simulated.at_min, simulated.at_max, model);
    svg = svg_document(figure, "Enveloppe ADSR simulée");
    files.push_back({arguments.svg_path, svg});
  }
  if (const std::optional<WriteFailure> failure = write_whole_files(files)) {
    return "cannot write " + files[failure->index].path + ": " + failure->error.message();
  }
  events << out.str();
  return std::nullopt;
}
