#include "calc/design_command.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <set>
#include <variant>

#include "calc/command_arguments.h"
#include "calc/json_lines.h"
#include "session/choices.h"
#include "session/limits.h"

namespace {

std::string quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

constexpr std::string_view kToleranceKeys[] = {"r", "pot", "c", "runs", "seed", "model"};

bool is_tolerance_word(std::string_view word) {
  const std::string_view key = word.substr(0, word.find('='));
  return word.find('=') != std::string_view::npos &&
         std::find(std::begin(kToleranceKeys), std::end(kToleranceKeys), key) !=
             std::end(kToleranceKeys);
}

// The target, a plain decimal percentage within what the design accepts.
bool read_target(std::string_view text, double &percent) {
  const char *end = text.data() + text.size();
  const auto result = std::from_chars(text.data(), end, percent, std::chars_format::fixed);
  return !text.empty() && result.ec == std::errc() && result.ptr == end &&
         kRobustTargetPercent.allows(percent);
}

std::string parse_own_word(std::string_view word, DesignArguments &arguments,
                           std::set<std::string_view> &seen) {
  const std::size_t equals = word.find('=');
  const std::string_view key = word.substr(0, equals);
  const std::string_view value =
      equals == std::string_view::npos ? std::string_view{} : word.substr(equals + 1);
  if (equals == std::string_view::npos) {
    if (const auto series = named_series(word); series && !arguments.series) {
      arguments.series = series;
      return {};
    }
    if (arguments.series && named_series(word)) {
      return "design: one series at most, e.g. \"design E96\"";
    }
  } else if (key == "target" || key == "pots") {
    if (!seen.insert(key == "target" ? "target" : "pots").second) {
      return "design: " + std::string(key) + "= is given twice";
    }
    if (key == "target") {
      if (!read_target(value, arguments.request.target_percent)) {
        return "design: " + quoted(word) + " is not a target from 50 to 99.9 (percent of builds)";
      }
    } else if (const auto pots = named_pot_series(value)) {
      arguments.request.pots = *pots;
    } else {
      return "design: " + quoted(word) + " is not a potentiometer series: pots=E3 or pots=E6";
    }
    return {};
  }
  return "design: unknown argument " + quoted(word) +
         "; the arguments are target= pots= r= pot= c= runs= seed= and a series (" +
         series_names() + ")";
}

std::string share_json(const Share &share) {
  return json_member("covers_share", json_number(share.share)) + "," +
         json_member("interval", json_pair(share.low, share.high));
}

std::string variance_json(const EndVariance &variance) {
  if (variance.dominant < 0) {
    return "null";
  }
  return "{" + json_member("part", json_string(kTolerancePartNames[variance.dominant].name)) + "," +
         json_member("share", json_number(variance.shares[variance.dominant])) + "}";
}

std::string what_if_json(const WhatIf &row) {
  switch (row.change) {
  case WhatIf::Change::tighter_series:
    return "{" + json_member("change", "\"series\"") + "," +
           json_member("series", json_string(series_name(row.series))) + "," +
           json_member("r", json_number(row.resistor_percent)) + "," +
           json_member("covers_share", json_number(row.share)) + "}";
  case WhatIf::Change::capacitor_5:
    return "{" + json_member("change", "\"c\"") + "," + json_member("c", json_pair(-5, 5)) + "," +
           json_member("covers_share", json_number(row.share)) + "}";
  case WhatIf::Change::pots_10:
    return "{" + json_member("change", "\"pot\"") + "," + json_member("pot", json_number(10)) +
           "," + json_member("covers_share", json_number(row.share)) + "}";
  }
  return "null";
}

void print_design(const RobustDesign &design, std::ostream &out) {
  const std::string series = json_string(series_name(design.parts.series));
  for (std::size_t i = 0; i < design.parts.fixed.size(); ++i) {
    const FixedPart &fixed = design.parts.fixed[i];
    out << "{" << json_member("part", json_string(fixed.name)) << ","
        << json_member("value", json_number(fixed.value)) << "," << json_member("series", series)
        << "," << json_member("exact", json_number(design.exact.fixed[i].chosen)) << ","
        << json_member("chosen", json_number(fixed.chosen)) << "}\n";
  }
  for (std::size_t i = 0; i < design.parts.pots.size(); ++i) {
    const PotPart &pot = design.parts.pots[i];
    const PotPart &exact = design.exact.pots[i];
    out << "{" << json_member("part", json_string(pot.name)) << ","
        << json_member("value", json_number(pot.maximum)) << "," << json_member("series", series)
        << "," << json_member("exact", json_pair(exact.pot, exact.chosen)) << ","
        << json_member("pot", json_number(pot.pot)) << ","
        << json_member("parallel", std::isinf(pot.chosen) ? "null" : json_number(pot.chosen)) << ","
        << json_member("effective_max", json_number(pot.effective_max)) << "}\n";
  }
  for (const RobustStage &stage : design.stages) {
    out << "{" << json_member("stage", json_string(kStageNames[static_cast<int>(stage.stage)].name))
        << "," << json_member("required", json_pair(stage.required.min, stage.required.max)) << ","
        << json_member("achieved", json_pair(stage.achieved.min, stage.achieved.max)) << ","
        << json_member("margin_pct", json_pair(stage.min_margin_percent, stage.max_margin_percent))
        << "," << json_member("covers_share", json_number(stage.share)) << ","
        << json_member("dominant", "{" + json_member("min", variance_json(stage.min_variance)) +
                                       "," + json_member("max", variance_json(stage.max_variance)) +
                                       "}")
        << "}\n";
  }
  const RobustRequest &request = design.request;
  const ToleranceSettings &settings = request.tolerances;
  std::string what_if;
  for (const WhatIf &row : design.what_if) {
    what_if += (what_if.empty() ? "" : ",") + what_if_json(row);
  }
  out << "{\"robust\":{" << json_member("target", json_number(request.target_percent / 100)) << ","
      << json_member("series", series) << ","
      << json_member("pots", json_string(pot_series_name(request.pots))) << ","
      << json_member("r", json_number(resistor_percent(settings, request.series))) << ","
      << json_member("pot", json_number(settings.pot_percent)) << ","
      << json_member("c", json_pair(-settings.capacitor.minus, settings.capacitor.plus)) << ","
      << (settings.timer ? json_member("model", json_string(settings.timer->name)) + "," : "")
      << share_json(design.after) << ","
      << json_member("before", "{" + share_json(design.before) + "}") << ","
      << json_member("runs", std::to_string(design.after.runs)) << ","
      << json_member("seed", std::to_string(settings.seed)) << ","
      << json_member("what_if", "[" + what_if + "]") << "}}\n";
}

} // namespace

std::string parse_design_arguments(const std::vector<std::string_view> &words, Step &step) {
  std::set<std::string_view> seen;
  std::vector<std::string_view> tolerance_words;
  for (const std::string_view word : words) {
    if (is_tolerance_word(word)) {
      tolerance_words.push_back(word);
    } else if (std::string error = parse_own_word(word, step.design, seen); !error.empty()) {
      return error;
    }
  }
  // The tolerances read as "tolerance" reads them, in the design's name.
  Step tolerance_step = step;
  std::string error = parse_tolerance_arguments(tolerance_words, tolerance_step);
  if (!error.empty()) {
    constexpr std::string_view prefix = "tolerance";
    return "design" + error.substr(error.rfind(prefix, 0) == 0 ? prefix.size() : 0);
  }
  step.design.request.tolerances = tolerance_step.tolerance;
  return {};
}

void run_design(DesignSession &session, const DesignArguments &arguments, std::ostream &out) {
  if (arguments.series) {
    session.choose_series(*arguments.series);
  }
  RobustRequest request = arguments.request;
  request.series = session.series();
  auto result = session.robust_for(request);
  if (const Refusal *refusal = std::get_if<Refusal>(&result)) {
    // A refused design leaves no robust parts behind: what follows uses the exact ones.
    session.keep_robust(std::nullopt);
    out << "{\"error\":" << json_string(refusal->message) << "}\n";
    return;
  }
  session.keep_robust(std::get<RobustDesign>(std::move(result)));
  print_design(*session.robust(), out);
}
