#include "calc/report_command.h"

#include <utility>
#include <variant>

#include "calc/json_lines.h"
#include "documents/lab_sheet.h"
#include "files/whole_files.h"
#include "session/capture_measurement.h"
#include "session/choices.h"
#include "simulator/simulator.h"

namespace {

SimulationOutcome ngspice_curves(const NetlistRequest &request) {
  auto result = simulate(request);
  if (const Refusal *failure = std::get_if<Refusal>(&result)) {
    return *failure;
  }
  SimulatedEnvelope &curves = std::get<SimulatedEnvelope>(result);
  return SimulatedCurves{std::move(curves.at_min), std::move(curves.at_max)};
}

} // namespace

std::optional<std::string> run_report(const DesignSession &session,
                                      const ReportArguments &arguments, std::ostream &out) {
  // The parts the other commands use (the robust design's, when one was
  // made), unless another series is asked for.
  const bool other_series = arguments.series && *arguments.series != session.series();
  std::optional<DesignParts> parts;
  if (other_series) {
    auto found = session.parts(*arguments.series);
    if (const Refusal *refusal = std::get_if<Refusal>(&found)) {
      out << "{\"error\":" << json_string(refusal->message) << "}\n";
      return std::nullopt;
    }
    parts = std::get<DesignParts>(std::move(found));
  } else if (!(parts = session_parts(session, out))) {
    return std::nullopt;
  }
  const Series series = parts->series;
  const bool robust = session.robust().has_value() && !other_series;
  // A capture measured before: the student's own bench, at the sheet's end.
  const std::optional<MeasuredBuild> measured = measured_kept_capture(session);
  std::optional<MeasurementOnSheet> measurement;
  if (measured) {
    measurement.emplace(MeasurementOnSheet{session.kept_capture()->name, measured->summary,
                                           measured->trace, measured->found, measured->parts,
                                           measured->design});
  }
  const std::string html =
      lab_sheet_of(session.state().sheet, *parts, ADSR555_VERSION, lab_sheet_date(), robust,
                   arguments.simulate ? SimulationRunner(ngspice_curves) : SimulationRunner(),
                   robust ? session.robust()->request.tolerances.timer : nullptr, arguments.edition,
                   robust ? &*session.robust() : nullptr, measurement ? &*measurement : nullptr);
  if (const std::error_code error = write_whole_file(arguments.html_path, html)) {
    return "cannot write " + arguments.html_path + ": " + error.message();
  }
  out << "{\"report\":{\"series\":" << json_string(series_name(series))
      << ",\"html\":" << json_string(arguments.html_path) << "}}\n";
  return std::nullopt;
}
