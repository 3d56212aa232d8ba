#include "report_command.h"

#include "json_lines.h"
#include "lab_sheet.h"
#include "whole_files.h"

std::optional<std::string> run_report(const EngineState &state, const PartsSession &session,
                                      const ReportArguments &arguments, std::ostream &out) {
  const Series series = arguments.series.value_or(session.series);
  const auto found = session_parts(state, session, series);
  if (const PartsRefusal *refusal = std::get_if<PartsRefusal>(&found)) {
    out << "{\"error\":" << json_string(refusal->message) << "}\n";
    return std::nullopt;
  }
  const std::string html =
      lab_sheet_of(state.sheet, std::get<DesignParts>(found), ADSR555_VERSION, lab_sheet_date());
  if (const std::error_code error = write_whole_file(arguments.html_path, html)) {
    return "cannot write " + arguments.html_path + ": " + error.message();
  }
  out << "{\"report\":{\"series\":" << json_string(series_row(series).name)
      << ",\"html\":" << json_string(arguments.html_path) << "}}\n";
  return std::nullopt;
}
