#include "calc/measure_command.h"

#include <algorithm>
#include <filesystem>
#include <set>
#include <sstream>

#include "calc/json_lines.h"
#include "capture/capture_summary.h"
#include "documents/diagnosis_text.h"
#include "documents/measurement_figure.h"
#include "documents/svg_figure.h"
#include "files/whole_files.h"
#include "session/capture_measurement.h"
#include "session/choices.h"
#include "synth/note_recording.h"
#include "synth/pitch.h"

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

// A script names its files in UTF-8; a path made of the narrow string would
// take it for the ANSI code page on Windows.
std::filesystem::path path_of(const std::string &utf8_name) {
  return std::u8string(utf8_name.begin(), utf8_name.end());
}

} // namespace

std::string parse_measure_arguments(const std::vector<std::string_view> &words, Step &step) {
  static const std::set<std::string_view> kKeys = {"file",    "file2", "channel", "gate",
                                                   "setting", "model", "svg",     "wav"};
  MeasureArguments &a = step.measure;
  std::set<std::string_view> seen;
  for (const std::string_view word : words) {
    const std::size_t equals = word.find('=');
    const std::string_view key = word.substr(0, equals);
    const std::string_view value =
        equals == std::string_view::npos ? std::string_view{} : word.substr(equals + 1);
    const std::string bad = "measure: " + quoted_word(word) + " ";
    if (equals == std::string_view::npos || !kKeys.count(key)) {
      return bad + "is not one of file= file2= channel= gate= setting= model= svg= wav=";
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
      if (named_timer(value) == nullptr) {
        return bad + "is not a 555 model: " + timer_names();
      }
      a.model = value;
    } else {
      (key == "file"      ? a.file
       : key == "file2"   ? a.file2
       : key == "channel" ? a.channel
       : key == "gate"    ? a.gate
       : key == "svg"     ? a.svg_path
                          : a.wav_path) = value;
    }
  }
  if (a.file.empty()) {
    return "measure: file= names no capture";
  }
  return {};
}

std::optional<std::string> run_measure(DesignSession &session, const MeasureArguments &a,
                                       std::ostream &events) {
  const bool no_gate = a.gate == "none";
  const MeasureRequest request{path_of(a.file),
                               a.file2.empty() ? std::filesystem::path() : path_of(a.file2),
                               {a.channel, no_gate ? "" : a.gate, no_gate},
                               *guess_named(a.setting),
                               named_timer(a.model)};
  // Nothing is read before there is a design to measure against.
  if (const auto parts = session.build_parts();
      const auto *refusal = std::get_if<Refusal>(&parts)) {
    print_refusal(refusal->message, events);
    return std::nullopt;
  }
  const auto read = read_measurement(request);
  if (const auto *refusal = std::get_if<Refusal>(&read)) {
    print_refusal(refusal->message, events);
    return std::nullopt;
  }
  const capture::Capture &capture = std::get<capture::Capture>(read);
  std::ostringstream out; // printed once the figure is written
  out << "{\"capture\":{" << member("format", json_string(capture.family)) << ",\"channels\":[";
  for (std::size_t i = 0; i < capture.channels.size(); ++i) {
    out << (i ? "," : "") << json_string(capture.channels[i].name);
  }
  out << "]," << member("points", std::to_string(capture.points())) << ","
      << member("interval", json_number(capture.time.interval)) << ","
      << member("summary", json_string(capture::capture_summary(capture))) << "}}\n";

  const auto measured = measure_build(session, capture, request);
  if (const auto *refusal = std::get_if<Refusal>(&measured)) {
    events << out.str();
    print_refusal(refusal->message, events);
    return std::nullopt;
  }
  const MeasuredBuild &m = std::get<MeasuredBuild>(measured);
  const CaptureDiagnosis &found = m.found;
  const Diagnosis &d = found.diagnosis;
  const TimerModel &seen = found.timer_seen ? *found.timer_seen : measured_timer(request);
  for (const StageVerdict &v : found.stages) {
    const int i = static_cast<int>(v.stage);
    const std::optional<double> &expected = m.design[static_cast<std::size_t>(i)];
    out << "{" << member("stage", json_string(kStageNames[i].name)) << ","
        << member("measured", json_number(v.measured.value)) << ","
        << member("uncertainty", json_number(v.measured.uncertainty)) << ","
        << member("design", expected ? json_number(*expected) : "null");
    if (v.window) {
      out << "," << member("window", json_pair(v.window->min, v.window->max)) << ","
          << member("inside", v.inside ? "true" : "false");
    }
    out << "," << member("text", json_string(measured_text(v.stage, v.measured))) << "}\n";
  }
  out << "{\"diagnosis\":{" << member("good", d.good ? "true" : "false") << ","
      << member("model", json_string(seen.name)) << "," << member("setting", json_string(a.setting))
      << "," << member("travel", json_number(d.travel)) << ","
      << member("supply", json_pair(found.supply.value, found.supply.uncertainty)) << ","
      << member("supply_off", found.supply_off ? "true" : "false") << ",\"candidates\":[";
  for (std::size_t i = 0; i < d.candidates.size(); ++i) {
    const PartCandidate &c = d.candidates[i];
    const CandidatePart part = candidate_part(c, m.parts.series);
    out << (i ? "," : "") << "{" << member("part", json_string(c.part)) << ","
        << member("design", json_number(c.design)) << ","
        << member("estimate", json_number(c.estimate)) << ","
        << member("nearest", part.nearest ? json_number(*part.nearest) : "null") << ","
        << member("bands", part.bands.empty() ? "null" : json_string(part.bands)) << ","
        << member("factor", json_number(c.factor)) << "}";
  }
  std::string message;
  for (const std::string &sentence : diagnosis_sentences(found, m.parts.series)) {
    message += (message.empty() ? "" : " ") + sentence;
  }
  out << "]," << member("message", json_string(message)) << "}}\n";

  // Every file asked for, or none of them.
  std::string svg, wav;
  std::vector<FileToWrite> files;
  if (!a.svg_path.empty()) {
    svg = svg_document(measurement_figure(m.trace, found.fit, m.parts, m.summary, 800, 450),
                       "Mesure comparée au montage");
    files.push_back({a.svg_path, svg});
  }
  if (!a.wav_path.empty()) {
    const MeasuredNote heard =
        measured_note(m, synth::note_frequency(synth::kDefaultNote), synth::Wave::saw);
    wav = synth::note_wav(heard.source, heard.span, heard.note);
    files.push_back({a.wav_path, wav});
  }
  if (const std::optional<WriteFailure> failure = write_whole_files(files)) {
    return "cannot write " + files[failure->index].path + ": " + failure->error.message();
  }
  // A lab sheet written after it shows it.
  const std::u8string name = request.file.filename().u8string();
  session.keep_capture(KeptCapture{capture, request, std::string(name.begin(), name.end())});
  events << out.str();
  return std::nullopt;
}
