#include "documents/diagnosis_text.h"

#include <cmath>
#include <variant>

#include "documents/colour_bands.h"
#include "engine/standard_values.h"
#include "wording/engineering_text.h"

namespace {

using diagnosis::PartCandidate;

bool is_capacitor(const PartCandidate &c) { return c.part == "c"; }

std::string value_text(const PartCandidate &c, double value) {
  return is_capacitor(c) ? format_farads(value) : format_ohms(value, 3);
}

std::string change_text(double factor) { return format_percent((factor - 1) * 100); }

} // namespace

CandidatePart candidate_part(const PartCandidate &candidate, Series series) {
  CandidatePart part;
  if (candidate.part == "r4") {
    return part; // a knob's setting: nothing to buy
  }
  // Capacitors are looked up in nanofarads, where the series' table lies.
  const double scale = is_capacitor(candidate) ? 1e9 : 1;
  const Series in = candidate.resistor ? series : Series::e6;
  const auto found = look_up_standard(candidate.estimate * scale, in);
  if (const auto *lookup = std::get_if<StandardLookup>(&found)) {
    part.nearest = lookup->nearest.ohms / scale;
    if (candidate.resistor) {
      const auto bands = colour_bands(lookup->nearest.ohms, in);
      if (const auto *painted = std::get_if<std::vector<ColourBand>>(&bands)) {
        part.bands = spoken_bands(*painted);
      }
    }
  }
  return part;
}

std::string candidate_sentence(const PartCandidate &c, Series series) {
  const CandidatePart part = candidate_part(c, series);
  const std::string label(c.label);
  // "une 12 kΩ (marron, rouge, orange, or)": the standard resistor the
  // estimate is likely to be, by its bands.
  const std::string likely = part.bands.empty() || !part.nearest
                                 ? ""
                                 : "une " + value_text(c, *part.nearest) + " (" + part.bands + ")";
  if (c.part == "r4") {
    return "Le potentiomètre R3+R4 n'est pas sur son repère : R4 y vaut " +
           value_text(c, c.estimate) + " au lieu de " + value_text(c, c.design) +
           ". Règle-le en regardant le sustain au scope.";
  }
  if (is_capacitor(c)) {
    return "C semble valoir " + value_text(c, c.estimate) + " au lieu de " +
           value_text(c, c.design) + " (" + change_text(c.factor) +
           " sur chaque constante de temps) : mesure-le, un chimique est souvent loin de sa "
           "valeur.";
  }
  if (c.pair_design != c.design) { // a knob: the pair is what the capture sees
    return label + " et sa résistance en parallèle donnent " + value_text(c, c.pair_estimate) +
           " au lieu de " + value_text(c, c.pair_design) +
           " à fond : la résistance en parallèle semble valoir " + value_text(c, c.estimate) +
           " au lieu de " + value_text(c, c.design) +
           (likely.empty() ? "" : " (" + likely + " ?)") +
           ", ou le potentiomètre n'a pas sa valeur.";
  }
  if (c.resistor) {
    return label + " semble valoir " + value_text(c, c.estimate) + " au lieu de " +
           value_text(c, c.design) +
           (likely.empty() ? "." : " : " + likely + " ? Vérifie ses anneaux.");
  }
  return "Le potentiomètre " + label + " semble valoir " + value_text(c, c.estimate) +
         " au lieu de " + value_text(c, c.design) + ".";
}

namespace {

// Whether the measurement was judged against the lab sheet's windows (the
// student named the knobs' setting).
bool judged(const diagnosis::CaptureDiagnosis &found) {
  return found.stages.front().window.has_value();
}

// The verdict in one sentence, before the parts.
std::string verdict_sentence(const diagnosis::CaptureDiagnosis &found) {
  const diagnosis::Diagnosis &d = found.diagnosis;
  const bool parts = !d.candidates.empty();
  if (!judged(found)) {
    return parts ? "Le montage s'écarte du calcul. Le plus probable, d'abord :"
                 : "Le montage se comporte comme le calcul le dit : rien à reprendre. (Dis où "
                   "étaient les potards pour le juger avec les fenêtres de la fiche.)";
  }
  if (d.good) {
    return parts ? "Le montage tient le cahier des charges, mais une pièce s'écarte de sa valeur :"
                 : "Le montage tient le cahier des charges : rien à reprendre.";
  }
  return parts ? "Le montage ne tient pas le cahier des charges. Le plus probable, d'abord :"
               : "Une mesure sort de sa fenêtre, sans qu'une pièce seule l'explique : vérifie "
                 "l'alimentation, la sonde et le réglage des potentiomètres.";
}

} // namespace

std::vector<std::string> diagnosis_sentences(const diagnosis::CaptureDiagnosis &found,
                                             Series series) {
  std::vector<std::string> sentences;
  const diagnosis::Diagnosis &d = found.diagnosis;
  if (found.timer_seen) {
    sentences.push_back("Ce 555 se comporte en " + std::string(found.timer_seen->description) +
                        " : sa sortie monte à plus d'un volt sous Vcc, et l'attack dure plus "
                        "longtemps que les formules ne le disent. Ce n'est pas une pièce.");
  }
  if (found.supply_off) {
    sentences.push_back("Le pic de l'attack est à " + format_volts(found.fit.peak) +
                        " : l'alimentation semble valoir " + format_volts(found.supply.value) +
                        " au lieu de " + format_volts(found.design_supply) +
                        ". Vérifie-la, et la sonde (x1 ou x10 ?).");
  }
  sentences.push_back(verdict_sentence(found));
  const std::size_t shown = std::min<std::size_t>(d.candidates.size(), 3);
  for (std::size_t i = 0; i < shown; ++i) {
    sentences.push_back(std::to_string(i + 1) + ". " + candidate_sentence(d.candidates[i], series));
  }
  return sentences;
}

std::string diagnosis_headline(const diagnosis::CaptureDiagnosis &found) {
  const diagnosis::Diagnosis &d = found.diagnosis;
  if (!d.candidates.empty()) {
    const diagnosis::PartCandidate &c = d.candidates.front();
    return c.part == "r4"
               ? "le potentiomètre R3+R4 n'est pas sur son repère"
               : std::string(c.label) + " semble valoir " + value_text(c, c.pair_estimate) +
                     " au lieu de " + value_text(c, c.pair_design);
  }
  if (judged(found) && !d.good) {
    return "une mesure sort de sa fenêtre";
  }
  return judged(found) ? "le montage tient le cahier des charges"
                       : "le montage se comporte comme le calcul le dit";
}

std::string measured_text(Stage stage, const diagnosis::Measured &m) {
  // The uncertainty in the unit that reads it best: millivolts and
  // milliseconds below one.
  const auto small = [](double value, const char *milli, const char *unit) {
    return value < 1 ? format_decimal(value * 1000, 2) + " " + milli
                     : format_decimal(value, 2) + " " + unit;
  };
  if (stage == Stage::sustain) {
    return format_volts(m.value) + " ± " + small(m.uncertainty, "mV", "V");
  }
  return format_seconds(m.value) + " ± " + small(m.uncertainty, "ms", "s");
}

namespace {

std::string figure_text(Stage stage, double value) {
  return stage == Stage::sustain ? format_volts(value) : format_seconds(value);
}

// The width of a UTF-8 text in characters, for columns.
std::size_t characters(const std::string &utf8) {
  std::size_t count = 0;
  for (const char c : utf8) {
    count += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
  }
  return count;
}

std::string padded(const std::string &text, std::size_t width) {
  return text + std::string(width > characters(text) ? width - characters(text) : 0, ' ');
}

} // namespace

std::vector<MeasurementRow>
measurement_rows(const diagnosis::CaptureDiagnosis &found,
                 const std::array<std::optional<double>, kStageCount> &design) {
  std::vector<MeasurementRow> rows;
  for (const diagnosis::StageVerdict &v : found.stages) {
    const std::size_t i = static_cast<std::size_t>(v.stage);
    MeasurementRow row{std::string(kStageNames[i].label), measured_text(v.stage, v.measured),
                       design[i] ? figure_text(v.stage, *design[i]) : "—", "—", "—"};
    if (v.window) {
      row.window = format_decimal(v.window->min) + " à " + figure_text(v.stage, v.window->max);
      row.verdict = v.inside ? "OK" : "HORS FENÊTRE";
    }
    rows.push_back(std::move(row));
  }
  return rows;
}

std::string measurement_text(const std::vector<MeasurementRow> &rows,
                             const std::vector<std::string> &sentences) {
  std::vector<MeasurementRow> table{{"Étape", "Mesuré", "Montage", "Fenêtre", "Verdict"}};
  table.insert(table.end(), rows.begin(), rows.end());
  constexpr std::string MeasurementRow::*kColumns[] = {
      &MeasurementRow::stage, &MeasurementRow::measured, &MeasurementRow::design,
      &MeasurementRow::window};
  std::array<std::size_t, std::size(kColumns)> widths{};
  for (const MeasurementRow &row : table) {
    for (std::size_t c = 0; c < widths.size(); ++c) {
      widths[c] = std::max(widths[c], characters(row.*kColumns[c]) + 2);
    }
  }
  std::string text;
  for (const MeasurementRow &row : table) {
    for (std::size_t c = 0; c < widths.size(); ++c) {
      text += padded(row.*kColumns[c], widths[c]);
    }
    text += row.verdict + "\r\n";
  }
  text += "\r\n";
  for (const std::string &sentence : sentences) {
    text += sentence + "\r\n";
  }
  return text;
}
