#pragma once

// A capture's diagnosis in the program's French, as the envelope window,
// the lab sheet and the calculator say it: what was measured against the
// windows, then the part to look at, with the standard value it is nearest
// to and the colour bands to check it by.

#include <optional>
#include <string>
#include <vector>

#include "diagnosis/capture_diagnosis.h"
#include "engine/standard_series.h"

// The value a candidate seems to have, as a part a shop sells: the nearest
// standard value (resistors in the design's series, C and potentiometers in
// E6), and a resistor's bands ("marron, rouge, orange, or"); none when the
// estimate is off every series.
struct CandidatePart {
  std::optional<double> nearest;
  std::string bands; // empty: not a resistor, or no standard value
};
CandidatePart candidate_part(const diagnosis::PartCandidate &candidate, Series series);

// "R7 semble valoir 12 kΩ au lieu de 9,1 kΩ : vérifie ses anneaux, marron,
// rouge, orange, or ?"
std::string candidate_sentence(const diagnosis::PartCandidate &candidate, Series series);

// The verdict first, then the likeliest parts, one sentence each.
std::vector<std::string> diagnosis_sentences(const diagnosis::CaptureDiagnosis &found,
                                             Series series);

// "Attack", "Decay"…; a stage's measurement with its uncertainty: "0,129 s
// ± 0,4 ms", "5,06 V ± 0,02 V".
std::string measured_text(Stage stage, const diagnosis::Measured &measured);
