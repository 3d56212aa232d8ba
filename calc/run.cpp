#include "calc/run.h"

#include <string_view>

#include "calc/circuit_commands.h"
#include "calc/design_command.h"
#include "calc/dialogs.h"
#include "calc/json_lines.h"
#include "calc/measure_command.h"
#include "calc/parts_commands.h"
#include "calc/report_command.h"
#include "files/whole_files.h"
#include "session/design_file.h"
#include "session/design_session.h"

namespace {

template <typename Record> struct RecordField {
  std::string_view name;
  double Record::*value;
};

constexpr RecordField<DesignSheet> kDesignSheetRecord[] = {
    {"vcc", &DesignSheet::vcc},
    {"vd", &DesignSheet::vd},
    {"c", &DesignSheet::c},
    {"r3r4", &DesignSheet::r3r4},
    {"r5", &DesignSheet::r5},
    {"attack_min", &DesignSheet::attack_min},
    {"attack_max", &DesignSheet::attack_max},
    {"decay_min", &DesignSheet::decay_min},
    {"decay_max", &DesignSheet::decay_max},
    {"sustain_min", &DesignSheet::sustain_min},
    {"sustain_max", &DesignSheet::sustain_max},
    {"release_min", &DesignSheet::release_min},
    {"release_max", &DesignSheet::release_max},
    {"r1_max", &DesignSheet::r1_max},
    {"r2", &DesignSheet::r2},
    {"r4_min", &DesignSheet::r4_min},
    {"r4_max", &DesignSheet::r4_max},
    {"r6_max", &DesignSheet::r6_max},
    {"r7", &DesignSheet::r7},
    {"r8_max", &DesignSheet::r8_max},
    {"r9", &DesignSheet::r9},
    {"r3_at_r4_max", &DesignSheet::r3_at_r4_max},
    {"r3_at_r4_min", &DesignSheet::r3_at_r4_min},
    {"rth_at_r4_min", &DesignSheet::rth_at_r4_min},
    {"rth_at_r4_max", &DesignSheet::rth_at_r4_max},
    {"rth_low", &DesignSheet::rth_low},
    {"rth_high", &DesignSheet::rth_high},
};

constexpr RecordField<PotSheet> kPotSheetRecord[] = {
    {"pot_r1", &PotSheet::pot_r1}, {"pot_r6", &PotSheet::pot_r6}, {"pot_r8", &PotSheet::pot_r8},
    {"par_r1", &PotSheet::par_r1}, {"par_r6", &PotSheet::par_r6}, {"par_r8", &PotSheet::par_r8},
};

template <typename Record, std::size_t N>
std::string record_members(const Record &record, const RecordField<Record> (&fields)[N]) {
  std::string json;
  for (const RecordField<Record> &field : fields) {
    json += (json.empty() ? "" : ",") + json_string(field.name) + ":" +
            json_number(record.*field.value);
  }
  return json;
}

void print_sheet(const EngineState &state, std::ostream &out) {
  out << "{\"sheet\":{" << record_members(state.sheet, kDesignSheetRecord)
      << ",\"values_generated\":" << state.values_generated << "}}\n";
}

void print_pots(const EngineState &state, std::ostream &out) {
  out << "{\"pots\":{" << record_members(state.pots, kPotSheetRecord) << "}}\n";
}

// The cahier des charges as the main dialog holds it now, as the program's
// "Enregistrer le cahier des charges…" writes it.
std::optional<std::string> save_design(Form &main_dialog, const std::string &path,
                                       std::ostream &out) {
  if (const std::error_code error = write_whole_file(path, design_file_text(main_dialog))) {
    return "cannot write " + path + ": " + error.message();
  }
  out << "{\"saved\":" << json_string(path) << "}\n";
  return std::nullopt;
}

constexpr std::string_view kNoLevel2 =
    "the level-2 dialog is not open: only a successful \"level2\" opens it";

} // namespace

std::optional<RunError> run_script(const std::vector<Step> &steps, std::ostream &out) {
  DesignSession session; // as at program start
  EngineState &state = session.state();
  ScriptedDialog main_dialog = ScriptedDialog::main_dialog(out);
  std::optional<ScriptedDialog> level2_dialog;

  for (const Step &step : steps) {
    switch (step.kind) {
    case Step::Kind::type:
      if (!step.in_level2) {
        main_dialog.type(step.control, step.text);
        session.note_user_edit(); // the main dialog reports every user edit
      } else if (level2_dialog) {
        level2_dialog->type(step.control, step.text);
      } else {
        return RunError{step.line, "cannot type into a potentiometer: " + std::string(kNoLevel2)};
      }
      break;
    case Step::Kind::generate:
      session.generate(main_dialog);
      break;
    case Step::Kind::verify:
      session.verify(main_dialog);
      break;
    case Step::Kind::level2:
      // A new level-2 dialog opens on top of any earlier one; typing and
      // "compute" then go to the new one.
      if (session.sheet_reads_whole(main_dialog)) {
        level2_dialog = ScriptedDialog::level2_dialog(out);
      }
      break;
    case Step::Kind::compute:
      if (!level2_dialog) {
        return RunError{step.line, "cannot compute: " + std::string(kNoLevel2)};
      }
      session.compute_parallel_resistors(*level2_dialog);
      break;
    case Step::Kind::sheet:
      print_sheet(state, out);
      break;
    case Step::Kind::pots:
      print_pots(state, out);
      break;
    case Step::Kind::parts:
      run_parts(session, step.parts, out);
      break;
    case Step::Kind::tolerance:
      run_tolerance(session, step.tolerance, out);
      break;
    case Step::Kind::design:
      run_design(session, step.design, out);
      break;
    case Step::Kind::envelope:
      if (std::optional<std::string> error = run_envelope(session, step.envelope, out)) {
        return RunError{step.line, *error};
      }
      break;
    case Step::Kind::report:
      if (std::optional<std::string> error = run_report(session, step.report, out)) {
        return RunError{step.line, *error};
      }
      break;
    case Step::Kind::netlist:
      if (std::optional<std::string> error = run_netlist(session, step.circuit, out)) {
        return RunError{step.line, *error};
      }
      break;
    case Step::Kind::simulate:
      if (std::optional<std::string> error = run_simulate(session, step.circuit, out)) {
        return RunError{step.line, *error};
      }
      break;
    case Step::Kind::schematic:
      if (std::optional<std::string> error = run_schematic(session, step.circuit, out)) {
        return RunError{step.line, *error};
      }
      break;
    case Step::Kind::breadboard:
      if (std::optional<std::string> error = run_breadboard(session, step.circuit, out)) {
        return RunError{step.line, *error};
      }
      break;
    case Step::Kind::measure:
      if (std::optional<std::string> error = run_measure(session, step.measure, out)) {
        return RunError{step.line, *error};
      }
      break;
    case Step::Kind::save:
      if (std::optional<std::string> error = save_design(main_dialog, step.save_path, out)) {
        return RunError{step.line, *error};
      }
      break;
    }
  }
  return std::nullopt;
}
