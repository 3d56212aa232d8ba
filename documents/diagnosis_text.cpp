#include "documents/diagnosis_text.h"

#include <cmath>
#include <variant>

#include "documents/colour_bands.h"
#include "engine/engineering_text.h"
#include "engine/standard_values.h"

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
  std::string sentence;
  if (c.part == "r4") {
    sentence = "Le potentiomètre R3+R4 n'est pas sur son repère : R4 y vaut " +
               value_text(c, c.estimate) + " au lieu de " + value_text(c, c.design) +
               ". Règle-le en regardant le sustain au scope.";
  } else if (is_capacitor(c)) {
    sentence = "C semble valoir " + value_text(c, c.estimate) + " au lieu de " +
               value_text(c, c.design) + " (" + change_text(c.factor) +
               " sur chaque constante de temps) : mesure-le, un chimique est souvent loin de sa "
               "valeur.";
  } else if (c.pair_design != c.design) {
    // A knob: the pair is what the capture sees.
    sentence = label + " et sa résistance en parallèle donnent " + value_text(c, c.pair_estimate) +
               " au lieu de " + value_text(c, c.pair_design) +
               " à fond : la résistance en parallèle semble valoir " + value_text(c, c.estimate) +
               " au lieu de " + value_text(c, c.design);
    if (!part.bands.empty()) {
      sentence += " (vérifie ses anneaux : " + part.bands + " ?)";
    }
    sentence += ", ou le potentiomètre n'a pas sa valeur.";
  } else if (c.resistor) {
    sentence = label + " semble valoir " + value_text(c, c.estimate) + " au lieu de " +
               value_text(c, c.design);
    if (!part.bands.empty()) {
      sentence += " : vérifie ses anneaux, " + part.bands + " ?";
    } else {
      sentence += ".";
    }
  } else {
    sentence = "Le potentiomètre " + label + " semble valoir " + value_text(c, c.estimate) +
               " au lieu de " + value_text(c, c.design) + ".";
  }
  return sentence;
}

std::vector<std::string> diagnosis_sentences(const diagnosis::CaptureDiagnosis &found,
                                             Series series) {
  std::vector<std::string> sentences;
  const diagnosis::Diagnosis &d = found.diagnosis;
  if (found.timer_seen) {
    sentences.push_back("Ce 555 se comporte en " + std::string(found.timer_seen->description) +
                        " : sa sortie monte à plus d'un volt sous Vcc, et l'attack dure plus "
                        "longtemps que les formules ne le disent. Ce n'est pas une pièce.");
  }
  if (d.good && d.candidates.empty()) {
    sentences.push_back("Le montage tient le cahier des charges : rien à reprendre.");
  } else if (d.good) {
    sentences.push_back("Le montage tient le cahier des charges, mais une pièce s'écarte de sa "
                        "valeur.");
  } else if (d.candidates.empty()) {
    sentences.push_back("Une mesure sort de sa fenêtre, sans qu'une pièce seule l'explique : "
                        "vérifie l'alimentation, la sonde et le réglage des potentiomètres.");
  } else {
    sentences.push_back("Le montage ne tient pas le cahier des charges. Du plus probable au "
                        "moins probable :");
  }
  const std::size_t shown = std::min<std::size_t>(d.candidates.size(), 3);
  for (std::size_t i = 0; i < shown; ++i) {
    sentences.push_back(std::to_string(i + 1) + ". " + candidate_sentence(d.candidates[i], series));
  }
  return sentences;
}

std::string measured_text(Stage stage, const diagnosis::Measured &m) {
  if (stage == Stage::sustain) {
    return format_volts(m.value) + " ± " + format_volts(m.uncertainty, 1);
  }
  return format_seconds(m.value) + " ± " + format_seconds(m.uncertainty, 1);
}
