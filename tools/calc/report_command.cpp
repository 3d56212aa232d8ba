#include "report_command.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "json_lines.h"
#include "lab_sheet.h"
#include "whole_files.h"

namespace {

// Today, or the day SOURCE_DATE_EPOCH names, as a French date.
std::string sheet_date() {
  std::time_t now = std::time(nullptr);
  if (const char *epoch = std::getenv("SOURCE_DATE_EPOCH")) {
    char *end = nullptr;
    const long long seconds = std::strtoll(epoch, &end, 10);
    if (end != epoch && *end == '\0' && seconds >= 0) {
      now = static_cast<std::time_t>(seconds);
    }
  }
  std::tm day{};
#ifdef _WIN32
  gmtime_s(&day, &now);
#else
  gmtime_r(&now, &day);
#endif
  char text[32];
  std::snprintf(text, sizeof text, "%02d/%02d/%04d", day.tm_mday, day.tm_mon + 1,
                day.tm_year + 1900);
  return text;
}

} // namespace

std::optional<std::string> run_report(const EngineState &state, const PartsSession &session,
                                      const ReportArguments &arguments, std::ostream &out) {
  const Series series = arguments.series.value_or(session.series);
  const auto found = session_parts(state, session, series);
  if (const PartsRefusal *refusal = std::get_if<PartsRefusal>(&found)) {
    out << "{\"error\":" << json_string(refusal->message) << "}\n";
    return std::nullopt;
  }
  const DesignParts &parts = std::get<DesignParts>(found);
  const ToleranceSettings settings;
  const WorstCase worst = worst_case(parts, state.sheet, settings);
  const MonteCarlo monte = monte_carlo(parts, state.sheet, settings);
  const Envelope shape = envelope(parts.build, default_gate(parts.build));
  const std::string html = lab_sheet_html(
      {state.sheet, parts, settings, worst, monte, shape, ADSR555_VERSION, sheet_date()});
  if (const std::error_code error = write_whole_file(arguments.html_path, html)) {
    return "cannot write " + arguments.html_path + ": " + error.message();
  }
  out << "{\"report\":{\"series\":" << json_string(series_row(series).name)
      << ",\"html\":" << json_string(arguments.html_path) << "}}\n";
  return std::nullopt;
}
