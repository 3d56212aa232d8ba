#include "calc/measure_command.h"

#include <algorithm>
#include <set>
#include <sstream>

#include "calc/json_lines.h"
#include "capture/capture_summary.h"
#include "capture/join_captures.h"
#include "capture/read_capture.h"
#include "diagnosis/capture_diagnosis.h"
#include "documents/diagnosis_text.h"
#include "documents/envelope_figure.h"
#include "documents/svg_figure.h"
#include "engine/realistic_formulas.h"
#include "files/whole_files.h"

namespace {

using namespace diagnosis;

std::string quoted_word(std::string_view word) { return "\"" + std::string(word) + "\""; }

const auto member = json_member;

// The French reason as an event, when there is nothing to go on.
void print_refusal(const std::string &message, std::ostream &out) {
  out << "{\"error\":" << json_string(message) << "}\n";
}

std::optional<KnobGuess> guess_named(std::string_view word) {
  for (const KnobGuessName &name : kKnobGuessNames) {
    if (name.word == word) {
      return name.guess;
    }
  }
  return std::nullopt;
}

// The capture as read, or why not (the file's own error, or the importer's
// French).
capture::Result<capture::Capture> read_both(const MeasureArguments &a) {
  auto first = capture::read_capture(a.file);
  if (a.file2.empty() || std::holds_alternative<capture::Refusal>(first)) {
    return first;
  }
  auto second = capture::read_capture(a.file2);
  if (const auto *refusal = std::get_if<capture::Refusal>(&second)) {
    return capture::Refusal{a.file2 + " : " + refusal->message};
  }
  return capture::join_captures(std::move(std::get<capture::Capture>(first)),
                                std::move(std::get<capture::Capture>(second)));
}

// The bench's windows at a setting: each stage's 5th to 95th percentile of
// the Monte Carlo's real builds, as the lab sheet prints them.
std::array<Range, kStageCount> windows_at(const MonteCarlo &monte, bool at_max) {
  std::array<Range, kStageCount> windows{};
  for (int i = 0; i < kStageCount; ++i) {
    const Percentiles &p = at_max ? monte.stages[i].max : monte.stages[i].min;
    windows[static_cast<std::size_t>(i)] = {p.p5, p.p95};
  }
  return windows;
}

std::string svg_of(const CaptureDiagnosis &found, const EnvelopeTrace &trace,
                   const DesignParts &parts, const std::string &summary) {
  const FittedStages &fit = found.fit;
  const Envelope expected = envelope(parts.build, fit.gate_off - fit.gate_on);
  Figure figure = envelope_figure(expected, 800, 450);
  std::vector<EnvelopePoint> measured, fitted;
  const std::size_t stride = std::max<std::size_t>(1, trace.volts.size() / 2000);
  for (std::size_t i = 0; i < trace.volts.size(); i += stride) {
    measured.push_back({trace.seconds[i] - fit.gate_on, trace.volts[i]});
  }
  for (int i = 0; i <= 1000; ++i) {
    const double t =
        trace.seconds.front() + (trace.seconds.back() - trace.seconds.front()) * i / 1000;
    fitted.push_back({t - fit.gate_on, fitted_volts(fit, parts.build, t)});
  }
  overlay_measurement(figure, expected, measured, fitted,
                      {0, fit.peak_time - fit.gate_on, fit.gate_off - fit.gate_on},
                      "Mesure : " + summary);
  return svg_document(figure, "Mesure comparée au montage");
}

} // namespace

std::string parse_measure_arguments(const std::vector<std::string_view> &words, Step &step) {
  static const std::set<std::string_view> kKeys = {"file",    "file2", "channel", "gate",
                                                   "setting", "model", "svg"};
  MeasureArguments &a = step.measure;
  std::set<std::string_view> seen;
  for (const std::string_view word : words) {
    const std::size_t equals = word.find('=');
    const std::string_view key = word.substr(0, equals);
    const std::string_view value =
        equals == std::string_view::npos ? std::string_view{} : word.substr(equals + 1);
    const std::string bad = "measure: " + quoted_word(word) + " ";
    if (equals == std::string_view::npos || !kKeys.count(key)) {
      return bad + "is not one of file= file2= channel= gate= setting= model= svg=";
    }
    if (!seen.insert(key).second) {
      return "measure: " + std::string(key) + "= is given twice";
    }
    if (value.empty()) {
      return bad + "is empty";
    }
    if (key == "setting") {
      if (!guess_named(value)) {
        return bad + "is not min, max or unknown";
      }
      a.setting = value;
    } else if (key == "model") {
      if (timer_model(value) == nullptr) {
        return bad + "is not a 555 model: " + timer_model_names();
      }
      a.model = value;
    } else {
      (key == "file"      ? a.file
       : key == "file2"   ? a.file2
       : key == "channel" ? a.channel
       : key == "gate"    ? a.gate
                          : a.svg_path) = value;
    }
  }
  if (a.file.empty()) {
    return "measure: file= names no capture";
  }
  return {};
}

std::optional<std::string> run_measure(DesignSession &session, const MeasureArguments &a,
                                       std::ostream &events) {
  const TimerModel &model = *timer_model(a.model);
  ToleranceSettings settings;
  settings.timer = &model;
  const auto analysed = session.analyse({settings, &model, AnalysisRequest::Build::kept});
  if (const auto *refusal = std::get_if<Refusal>(&analysed)) {
    print_refusal(refusal->message, events);
    return std::nullopt;
  }
  const DesignAnalysis *analysis = &std::get<DesignAnalysis>(analysed);
  const DesignParts &parts = analysis->parts;

  const auto read = read_both(a);
  if (const auto *refusal = std::get_if<capture::Refusal>(&read)) {
    print_refusal(refusal->message, events);
    return std::nullopt;
  }
  const capture::Capture &capture = std::get<capture::Capture>(read);
  const std::string summary = capture::capture_summary(capture);
  std::ostringstream out; // printed once the figure is written
  out << "{\"capture\":{" << member("format", json_string(capture.family)) << ",\"channels\":[";
  for (std::size_t i = 0; i < capture.channels.size(); ++i) {
    out << (i ? "," : "") << json_string(capture.channels[i].name);
  }
  out << "]," << member("points", std::to_string(capture.points())) << ","
      << member("interval", json_number(capture.time.interval)) << ","
      << member("summary", json_string(summary)) << "}}\n";

  const bool no_gate = a.gate == "none";
  const auto trace = envelope_trace(capture, {a.channel, no_gate ? "" : a.gate, no_gate});
  if (const auto *refusal = std::get_if<capture::Refusal>(&trace)) {
    events << out.str();
    print_refusal(refusal->message, events);
    return std::nullopt;
  }
  const KnobGuess guess = *guess_named(a.setting);
  std::optional<std::array<Range, kStageCount>> windows;
  const auto *tolerance = std::get_if<ToleranceOutcome>(&analysis->tolerance);
  if (guess != KnobGuess::unknown && tolerance) {
    windows = windows_at(tolerance->monte, guess == KnobGuess::at_max);
  }
  const auto diagnosed =
      diagnose_capture(std::get<EnvelopeTrace>(trace), parts, model, guess, windows);
  if (const auto *refusal = std::get_if<capture::Refusal>(&diagnosed)) {
    events << out.str();
    print_refusal(refusal->message, events);
    return std::nullopt;
  }
  const CaptureDiagnosis &found = std::get<CaptureDiagnosis>(diagnosed);
  const Diagnosis &d = found.diagnosis;
  const TimerModel &seen = found.timer_seen ? *found.timer_seen : model;

  // What the design gives at the setting, with the 555 the capture shows.
  const KnobSetting setting = knob_travel(parts.build, d.travel);
  const RealisticStages design = realistic_stages(parts.build, setting, seen, parts.note);
  const std::optional<double> expected[kStageCount] = {design.attack, design.decay, design.sustain,
                                                       design.release};
  for (const StageVerdict &v : found.stages) {
    const int i = static_cast<int>(v.stage);
    out << "{" << member("stage", json_string(kStageNames[i].name)) << ","
        << member("measured", json_number(v.measured.value)) << ","
        << member("uncertainty", json_number(v.measured.uncertainty)) << ","
        << member("design", expected[i] ? json_number(*expected[i]) : "null");
    if (v.window) {
      out << "," << member("window", json_pair(v.window->min, v.window->max)) << ","
          << member("inside", v.inside ? "true" : "false");
    }
    out << "," << member("text", json_string(measured_text(v.stage, v.measured))) << "}\n";
  }
  out << "{\"diagnosis\":{" << member("good", d.good ? "true" : "false") << ","
      << member("model", json_string(seen.name)) << "," << member("setting", json_string(a.setting))
      << "," << member("travel", json_number(d.travel)) << ",\"candidates\":[";
  for (std::size_t i = 0; i < d.candidates.size(); ++i) {
    const PartCandidate &c = d.candidates[i];
    const CandidatePart part = candidate_part(c, parts.series);
    out << (i ? "," : "") << "{" << member("part", json_string(c.part)) << ","
        << member("design", json_number(c.design)) << ","
        << member("estimate", json_number(c.estimate)) << ","
        << member("nearest", part.nearest ? json_number(*part.nearest) : "null") << ","
        << member("bands", part.bands.empty() ? "null" : json_string(part.bands)) << ","
        << member("factor", json_number(c.factor)) << "}";
  }
  std::string message;
  for (const std::string &sentence : diagnosis_sentences(found, parts.series)) {
    message += (message.empty() ? "" : " ") + sentence;
  }
  out << "]," << member("message", json_string(message)) << "}}\n";

  if (!a.svg_path.empty()) {
    const std::string svg = svg_of(found, std::get<EnvelopeTrace>(trace), parts, summary);
    if (const std::error_code error = write_whole_file(a.svg_path, svg)) {
      return "cannot write " + a.svg_path + ": " + error.message();
    }
  }
  events << out.str();
  return std::nullopt;
}
