#include "calc/command_arguments.h"

#include <charconv>
#include <cmath>
#include <set>

#include "session/choices.h"
#include "session/limits.h"
#include "synth/pitch.h"

namespace {

std::string quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

// A limit's end as a whole number: "10000000".
std::string whole(double value) { return std::to_string(static_cast<long long>(value)); }

template <typename Integer> bool read_integer(std::string_view text, Integer &value) {
  const char *end = text.data() + text.size();
  const auto result = std::from_chars(text.data(), end, value);
  return !text.empty() && result.ec == std::errc() && result.ptr == end;
}

// A percentage a part may be off by, within its limit.
bool read_percent(std::string_view text, double &value, const Limit &limit) {
  return read_number(text, value) && limit.allows(value);
}

// A capacitor's tolerance: "PCT", as much below its value as above, or
// "-PCT,+PCT", below then above (an electrolytic: "-20,+80").
bool read_capacitor_band(std::string_view text, Band &band) {
  const std::size_t comma = text.find(',');
  if (comma == std::string_view::npos) {
    return read_percent(text, band.minus, kPartBelowPercent) && (band.plus = band.minus, true);
  }
  std::string_view below = text.substr(0, comma);
  std::string_view above = text.substr(comma + 1); // empty when the comma ends the text
  if (!below.starts_with('-') || !above.starts_with('+')) {
    return false;
  }
  below.remove_prefix(1);
  above.remove_prefix(1);
  return read_percent(below, band.minus, kPartBelowPercent) &&
         read_percent(above, band.plus, kCapacitorAbovePercent);
}

// Splits "key=value"; the key must be one of `keys` and given once.
struct KeyValue {
  std::string_view key;
  std::string_view value;
};

std::string split(std::string_view command, std::string_view word,
                  std::initializer_list<std::string_view> keys, std::set<std::string_view> &seen,
                  KeyValue &pair) {
  const std::size_t equals = word.find('=');
  pair = {word.substr(0, equals), equals == std::string_view::npos ? "" : word.substr(equals + 1)};
  std::string known;
  for (const std::string_view key : keys) {
    known += (known.empty() ? "" : " ") + std::string(key) + "=";
    if (key == pair.key && equals != std::string_view::npos) {
      if (!seen.insert(key).second) {
        return std::string(command) + ": " + std::string(key) + "= is given twice";
      }
      return {};
    }
  }
  return std::string(command) + ": unknown argument " + quoted(word) + "; the arguments are " +
         known;
}

} // namespace

bool read_gate(std::string_view text, double &seconds) {
  return read_number(text, seconds) && kGateSeconds.allows(seconds);
}

std::string gate_complaint() {
  return "is not a gate length in seconds (" + whole(kGateSeconds.lowest) +
         " < s <= " + whole(kGateSeconds.highest) + ")";
}

bool read_number(std::string_view text, double &value) {
  if (text.empty() || text.front() == '-') {
    return false;
  }
  const char *end = text.data() + text.size();
  const auto result = std::from_chars(text.data(), end, value, std::chars_format::fixed);
  return result.ec == std::errc() && result.ptr == end && std::isfinite(value);
}

std::string parse_parts_arguments(const std::vector<std::string_view> &words, Step &step) {
  std::vector<std::string_view> series;
  for (const std::string_view word : words) {
    if (word.starts_with("bands=")) {
      if (word != "bands=on" && word != "bands=off") {
        return "parts: " + quoted(word) + " is neither bands=on nor bands=off";
      }
      step.parts.bands = word == "bands=on";
    } else {
      series.push_back(word);
    }
  }
  if (series.size() > 1) {
    return "parts: one series at most, e.g. \"parts E96\"";
  }
  if (series.size() == 1) {
    step.parts.series = named_series(series[0]);
    if (!step.parts.series) {
      return "parts: unknown series " + quoted(series[0]) + "; the series are " + series_names();
    }
  }
  return {};
}

std::string parse_tolerance_arguments(const std::vector<std::string_view> &words, Step &step) {
  std::set<std::string_view> seen;
  ToleranceSettings &settings = step.tolerance;
  for (const std::string_view word : words) {
    KeyValue pair;
    if (std::string error =
            split("tolerance", word, {"r", "pot", "c", "runs", "seed", "model"}, seen, pair);
        !error.empty()) {
      return error;
    }
    const std::string bad = "tolerance: " + quoted(word) + " ";
    if (pair.key == "r" || pair.key == "pot") {
      double percent = 0;
      if (!read_percent(pair.value, percent, kPartBelowPercent)) {
        return bad + "is not a percentage from 0 to below 100";
      }
      if (pair.key == "r") {
        settings.resistor_percent = percent;
      } else {
        settings.pot_percent = percent;
      }
    } else if (pair.key == "c") {
      Band band{};
      if (!read_capacitor_band(pair.value, band)) {
        return bad + "is not a capacitor tolerance: c=PCT or c=-PCT,+PCT (e.g. c=-20,+80)";
      }
      settings.capacitor = band;
    } else if (pair.key == "model") {
      const TimerModel *named = named_timer(pair.value);
      if (named == nullptr) {
        return bad + "is not a 555 model: " + timer_names();
      }
      settings.timer = judging_timer(named);
    } else if (pair.key == "runs") {
      if (!read_integer(pair.value, settings.runs) || !kMonteCarloRuns.allows(settings.runs)) {
        return bad + "is not a number of builds from " + whole(kMonteCarloRuns.lowest) + " to " +
               whole(kMonteCarloRuns.highest);
      }
    } else if (!read_integer(pair.value, settings.seed)) {
      return bad + "is not a seed: a whole number from 0 to 18446744073709551615";
    }
  }
  return {};
}

std::string parse_envelope_arguments(const std::vector<std::string_view> &words, Step &step) {
  std::set<std::string_view> seen;
  EnvelopeArguments &arguments = step.envelope;
  for (const std::string_view word : words) {
    KeyValue pair;
    if (std::string error = split("envelope", word,
                                  {"gate", "csv", "svg", "wav", "note", "wave", "pots", "model",
                                   "requirements", "builds"},
                                  seen, pair);
        !error.empty()) {
      return error;
    }
    if (pair.key == "gate") {
      double seconds = 0;
      if (!read_gate(pair.value, seconds)) {
        return "envelope: " + quoted(word) + " " + gate_complaint();
      }
      arguments.gate = seconds;
    } else if (pair.key == "note") {
      const std::optional<int> note = synth::note_number(pair.value);
      if (!note) {
        return "envelope: " + quoted(word) + " is not a note from " +
               std::string(synth::kNoteRange) + " (A3, C#4, Bb2...)";
      }
      arguments.note = *note;
    } else if (pair.key == "wave") {
      const std::optional<synth::Wave> wave = synth::wave_named(pair.value);
      if (!wave) {
        return "envelope: " + quoted(word) + " is not a wave: " + synth::wave_choices();
      }
      arguments.wave = *wave;
    } else if (pair.key == "pots") {
      double percent = 0;
      if (!read_percent(pair.value, percent, kPotsTravelPercent)) {
        return "envelope: " + quoted(word) + " is not a travel of the potentiometers from " +
               whole(kPotsTravelPercent.lowest) + " to " + whole(kPotsTravelPercent.highest) + " %";
      }
      arguments.pots_percent = percent;
    } else if (pair.key == "requirements") {
      if (pair.value != "on" && pair.value != "off") {
        return "envelope: " + quoted(word) + " is neither requirements=on nor requirements=off";
      }
      arguments.requirements = pair.value == "on";
    } else if (pair.key == "builds") {
      if (pair.value != "on" && pair.value != "off") {
        return "envelope: " + quoted(word) + " is neither builds=on nor builds=off";
      }
      arguments.builds = pair.value == "on";
    } else if (pair.key == "model") {
      arguments.model = named_timer(pair.value);
      if (arguments.model == nullptr) {
        return "envelope: " + quoted(word) + " is not a 555 model: " + timer_names();
      }
    } else if (pair.value.empty()) {
      return "envelope: " + quoted(word) + " names no file";
    } else {
      (pair.key == "csv"   ? arguments.csv_path
       : pair.key == "svg" ? arguments.svg_path
                           : arguments.wav_path) = pair.value;
    }
  }
  if (arguments.svg_path.empty() && arguments.requirements) {
    return "envelope: requirements=on draws on the plot: give svg=FILE too";
  }
  if (arguments.svg_path.empty() && arguments.builds) {
    return "envelope: builds=on draws on the plot: give svg=FILE too";
  }
  // Both shape the note, and nothing else.
  if (arguments.wav_path.empty() && (arguments.pots_percent || arguments.model)) {
    return std::string("envelope: ") + (arguments.model ? "model=" : "pots=") +
           " shapes the note: give wav=FILE too";
  }
  return {};
}

namespace {

const SheetEditionRow *edition_named(std::string_view word) {
  for (const SheetEditionRow &row : kSheetEditions) {
    if (row.word == word) {
      return &row;
    }
  }
  return nullptr;
}

// "corrige|eleve", as the usage writes a choice.
std::string edition_words() {
  std::string words;
  for (const SheetEditionRow &row : kSheetEditions) {
    words += (words.empty() ? "" : "|") + std::string(row.word);
  }
  return words;
}

} // namespace

std::string parse_report_arguments(const std::vector<std::string_view> &words, Step &step) {
  std::set<std::string_view> seen;
  ReportArguments &arguments = step.report;
  for (const std::string_view word : words) {
    if (word.find('=') == std::string_view::npos) {
      if (arguments.series || !named_series(word)) {
        return "report: unknown argument " + quoted(word) +
               "; the arguments are html=FILE, version=" + edition_words() + " and " +
               "one series of " + series_names();
      }
      arguments.series = named_series(word);
      continue;
    }
    KeyValue pair;
    if (std::string error = split("report", word, {"html", "version"}, seen, pair);
        !error.empty()) {
      return error;
    }
    if (pair.key == "version") {
      const SheetEditionRow *row = edition_named(pair.value);
      if (!row) {
        return "report: " + quoted(word) + " is not a version of the sheet: " + edition_words();
      }
      arguments.edition = row->edition;
      continue;
    }
    if (pair.value.empty()) {
      return "report: " + quoted(word) + " names no file";
    }
    arguments.html_path = pair.value;
  }
  if (arguments.html_path.empty()) {
    return "report: html=FILE is missing: the lab sheet goes to a file";
  }
  return {};
}

std::string parse_save_arguments(const std::vector<std::string_view> &words, Step &) {
  return words.empty() ? "save: FILE is missing: the cahier des charges goes to a file"
                       : std::string();
}
