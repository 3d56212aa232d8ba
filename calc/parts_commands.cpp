#include "calc/parts_commands.h"

#include <algorithm>
#include <cmath>
#include <variant>

#include "calc/json_lines.h"
#include "documents/bought_resistors.h"
#include "documents/envelope_figure.h"
#include "documents/svg_figure.h"
#include "files/whole_files.h"
#include "session/build_envelope.h"
#include "session/choices.h"
#include "session/limits.h"
#include "synth/note_recording.h"
#include "synth/pitch.h"

namespace {

// The French reason as an event, when the sheet gives no parts.
template <typename Found>
const Found *found_or_error(const Result<Found> &result, std::ostream &out) {
  if (const Refusal *refusal = std::get_if<Refusal>(&result)) {
    out << "{\"error\":" << json_string(refusal->message) << "}\n";
    return nullptr;
  }
  return &std::get<Found>(result);
}

// A figure of the parts analysis: a zero is written 0, whatever its sign.
std::string number(double value) { return json_number(value == 0 ? 0.0 : value); }

std::string pair(double first, double second) {
  return "[" + number(first) + "," + number(second) + "]";
}

std::string member(std::string_view name, const std::string &json) {
  return json_string(name) + ":" + json;
}

std::string series_json(Series series) { return json_string(series_name(series)); }

std::string lookup_members(const StandardLookup &lookup) {
  return member("below", number(lookup.below.ohms)) + "," +
         member("below_pct", number(lookup.below.deviation_percent)) + "," +
         member("nearest", number(lookup.nearest.ohms)) + "," +
         member("nearest_pct", number(lookup.nearest.deviation_percent)) + "," +
         member("above", number(lookup.above.ohms)) + "," +
         member("above_pct", number(lookup.above.deviation_percent));
}

std::string stage_name(Stage stage) {
  return json_string(kStageNames[static_cast<int>(stage)].name);
}

// The verdicts that no choice of standard parts can mend; the others say
// enough with "covers".
const char *verdict_name(Verdict verdict) {
  switch (verdict) {
  case Verdict::out_of_reach:
    return "out_of_reach";
  case Verdict::pot_too_weak:
    return "pot_too_weak";
  case Verdict::covers:
  case Verdict::misses:
    break;
  }
  return nullptr;
}

void print_parts(const DesignParts &parts, const DesignSheet &sheet, std::ostream &out) {
  const std::string series = series_json(parts.series);
  for (const FixedPart &fixed : parts.fixed) {
    out << "{" << member("part", json_string(fixed.name)) << ","
        << member("value", number(fixed.value)) << "," << member("series", series) << ","
        << lookup_members(fixed.lookup) << "," << member("chosen", number(fixed.chosen)) << "}\n";
  }
  for (const PotPart &pot : parts.pots) {
    out << "{" << member("part", json_string(pot.name)) << ","
        << member("value", number(pot.maximum)) << "," << member("series", series) << ","
        << member("pot", number(pot.pot)) << "," << member("parallel", number(pot.parallel)) << ","
        << lookup_members(pot.lookup) << ","
        << member("needed", std::isfinite(pot.needed) ? number(pot.needed) : "null") << ","
        << member("chosen", std::isfinite(pot.chosen) ? number(pot.chosen) : "null") << ","
        << member("effective_max", number(pot.effective_max)) << ","
        << member("reaches", pot.reaches ? "true" : "false") << "}\n";
  }
  // R4 Min and R4 Max are marks on R3+R4: no part, but the levels they give.
  const Range levels = parts.ranges[Stage::sustain];
  out << "{" << member("part", "\"r4_min\"") << "," << member("value", number(sheet.r4_min)) << ","
      << member("sustain", number(levels.min)) << "}\n";
  out << "{" << member("part", "\"r4_max\"") << "," << member("value", number(sheet.r4_max)) << ","
      << member("sustain", number(levels.max)) << "}\n";
  for (const StageReport &stage : parts.stages) {
    out << "{" << member("stage", stage_name(stage.stage)) << ","
        << member("required", pair(stage.required.min, stage.required.max)) << ","
        << member("achieved", pair(stage.achieved.min, stage.achieved.max)) << ","
        << member("deviation_pct", pair(stage.min_deviation_percent, stage.max_deviation_percent));
    if (stage.stage == Stage::sustain) {
      out << ","
          << member("travel",
                    pair(parts.ranges.sustain_travel.min, parts.ranges.sustain_travel.max));
    }
    out << "," << member("covers", stage.covers ? "true" : "false");
    if (const char *verdict = verdict_name(stage.verdict)) {
      out << "," << member("verdict", json_string(verdict)) << ","
          << member("reason", json_string(stage.reason));
    }
    out << "}\n";
  }
}

// Each resistor to buy with its colour bands, as the parts window draws them;
// null where its value has no code in its series.
void print_bands(const DesignParts &parts, std::ostream &out) {
  for (const BoughtResistor &resistor : bought_resistors(parts)) {
    std::string names;
    for (const ColourBand &band : resistor.bands) {
      names += (names.empty() ? "" : ",") + json_string(band.name);
    }
    out << "{\"bands\":{" << member("part", json_string(resistor.part)) << ","
        << member("ohms", number(resistor.ohms)) << ","
        << member("names", resistor.bands.empty() ? "null" : "[" + names + "]") << "}}\n";
  }
}

std::string tolerance_members(const DesignParts &parts, const ToleranceSettings &settings) {
  return member("series", series_json(parts.series)) + "," +
         member("r", number(resistor_percent(settings, parts.series))) + "," +
         member("pot", number(settings.pot_percent)) + "," +
         member("c", pair(-settings.capacitor.minus, settings.capacitor.plus)) +
         (settings.timer ? "," + member("model", json_string(settings.timer->name)) : "");
}

std::string range_json(Range range) { return pair(range.min, range.max); }

std::string percentiles_json(Percentiles p) {
  return "{" + member("p5", number(p.p5)) + "," + member("p95", number(p.p95)) + "}";
}

std::string envelope_csv(const Envelope &envelope) {
  std::string csv = "temps_s,potards_min_v,potards_max_v\n";
  for (std::size_t i = 0; i < envelope.at_min.points.size(); ++i) {
    csv += csv_number(envelope.at_min.points[i].seconds) + "," +
           csv_number(envelope.at_min.points[i].volts) + "," +
           csv_number(envelope.at_max.points[i].volts) + "\n";
  }
  return csv;
}

std::string curve_json(const EnvelopeCurve &curve) {
  double peak = 0;
  for (const EnvelopePoint &point : curve.points) {
    peak = std::max(peak, point.volts);
  }
  return "{" + member("attack_end", number(curve.attack_end)) + "," + member("peak", number(peak)) +
         "}";
}

} // namespace

std::string csv_number(double value) {
  const std::string json = number(value);
  return json.front() == '"' ? json.substr(1, json.size() - 2) : json;
}

std::optional<DesignParts> session_parts(const DesignSession &session, std::ostream &out) {
  const auto parts = session.build_parts();
  if (const DesignParts *found = found_or_error(parts, out)) {
    return *found;
  }
  return std::nullopt;
}

void run_parts(DesignSession &session, const PartsArguments &arguments, std::ostream &out) {
  if (arguments.series) {
    session.choose_series(*arguments.series);
  }
  const auto parts = session.build_parts();
  if (const DesignParts *found = found_or_error(parts, out)) {
    print_parts(*found, session.state().sheet, out);
    if (arguments.bands) {
      print_bands(*found, out);
    }
  }
}

void run_tolerance(DesignSession &session, const ToleranceSettings &settings, std::ostream &out) {
  const auto result = session.analyse({settings, settings.timer, AnalysisRequest::Build::kept});
  const DesignAnalysis *analysis = found_or_error(result, out);
  if (analysis == nullptr) {
    return;
  }
  const DesignParts *found = &analysis->parts;
  const ToleranceOutcome &outcome = std::get<ToleranceOutcome>(analysis->tolerance);
  const WorstCase &worst = outcome.worst;
  out << "{\"worst_case\":{" << tolerance_members(*found, settings) << ","
      << member("covers", worst.covers ? "true" : "false") << ",\"stages\":{";
  for (const StageName &name : kStageNames) {
    const StageSpread &spread = worst.stages[static_cast<int>(name.stage)];
    out << (name.stage == Stage::attack ? "" : ",") << json_string(name.name) << ":{"
        << member("min", range_json(spread.min)) << "," << member("max", range_json(spread.max))
        << "," << member("covers", spread.covers ? "true" : "false");
    // Where a real 555's release leaves C: D3's drop.
    if (settings.timer && name.stage == Stage::release) {
      out << "," << member("floor", range_json(worst.release_floor));
    }
    out << "}";
  }
  out << "}}}\n";

  const MonteCarlo &monte = outcome.monte;
  out << "{\"monte_carlo\":{" << tolerance_members(*found, settings) << ","
      << member("runs", std::to_string(monte.runs)) << ","
      << member("seed", std::to_string(monte.seed)) << ","
      << member("covers_share", number(monte.covers_share)) << ",\"stages\":{";
  for (const StageName &name : kStageNames) {
    const MonteCarloStage &stage = monte.stages[static_cast<int>(name.stage)];
    out << (name.stage == Stage::attack ? "" : ",") << json_string(name.name) << ":{"
        << member("covers_share", number(stage.covers_share)) << ","
        << member("min", percentiles_json(stage.min)) << ","
        << member("max", percentiles_json(stage.max)) << "}";
  }
  out << "}}}\n";
}

std::optional<std::string> run_envelope(const DesignSession &session,
                                        const EnvelopeArguments &arguments, std::ostream &out) {
  const auto parts = session.build_parts();
  const DesignParts *found = found_or_error(parts, out);
  if (found == nullptr) {
    return std::nullopt;
  }
  if (arguments.builds && !session.analysed_tolerances()) {
    return std::string("envelope: builds=on draws the builds of a tolerance analysis: run "
                       "\"tolerance\" first");
  }
  const Envelope envelope = build_envelope(*found, arguments.gate);
  const std::optional<EnvelopeSpread> spread =
      arguments.builds ? analysed_spread(session, *found, envelope) : std::nullopt;
  const synth::NoteRequest note{
      envelope.gate, synth::note_frequency(arguments.note), arguments.wave,
      arguments.pots_percent ? std::optional(*arguments.pots_percent / 100) : std::nullopt};
  if (!arguments.wav_path.empty() && !synth::fits_recording(envelope, note)) {
    return "cannot write " + arguments.wav_path + ": the note would last over " +
           std::to_string(static_cast<int>(synth::kLongestRecording)) + " s";
  }
  // Every file asked for, or none of them.
  const std::string csv = arguments.csv_path.empty() ? "" : envelope_csv(envelope);
  std::string svg;
  if (!arguments.svg_path.empty()) {
    Figure figure = envelope_figure(envelope, kEnvelopeFile.width, kEnvelopeFile.height);
    if (arguments.requirements) {
      overlay_requirements(figure, envelope, session.state().sheet);
    }
    if (spread) {
      overlay_build_spread(figure, envelope, *spread);
    }
    svg = svg_document(figure, kEnvelopeFile.title);
  }
  const std::string wav = arguments.wav_path.empty()
                              ? ""
                              : synth::note_wav({found->build, arguments.model}, envelope, note);
  std::vector<FileToWrite> files;
  if (!arguments.csv_path.empty()) {
    files.push_back({arguments.csv_path, csv});
  }
  if (!arguments.svg_path.empty()) {
    files.push_back({arguments.svg_path, svg});
  }
  if (!arguments.wav_path.empty()) {
    files.push_back({arguments.wav_path, wav});
  }
  if (const std::optional<WriteFailure> failure = write_whole_files(files)) {
    return "cannot write " + files[failure->index].path + ": " + failure->error.message();
  }
  out << "{\"envelope\":{" << member("series", series_json(found->series)) << ","
      << member("gate", number(envelope.gate)) << ","
      << member("duration", number(envelope.duration)) << ","
      << member("threshold", number(envelope.threshold)) << ","
      << member("trigger", number(envelope.trigger)) << ","
      << member("points", std::to_string(envelope.at_min.points.size())) << ","
      << member("at_min", curve_json(envelope.at_min)) << ","
      << member("at_max", curve_json(envelope.at_max));
  if (!arguments.csv_path.empty()) {
    out << "," << member("csv", json_string(arguments.csv_path));
  }
  if (!arguments.svg_path.empty()) {
    out << "," << member("svg", json_string(arguments.svg_path));
    if (arguments.requirements) {
      out << "," << member("requirements", "true");
    }
    if (spread) {
      out << "," << member("builds", std::to_string(spread->builds));
    }
  }
  if (!arguments.wav_path.empty()) {
    out << "," << member("wav", json_string(arguments.wav_path)) << ","
        << member("note_hz", number(synth::note_frequency(arguments.note)));
    if (arguments.pots_percent) {
      out << "," << member("pots", number(*arguments.pots_percent));
    }
    if (arguments.model) {
      out << "," << member("model", json_string(arguments.model->name));
    }
  }
  out << "}}\n";
  return std::nullopt;
}
