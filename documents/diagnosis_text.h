#pragma once

// A capture's diagnosis in the program's French, as the envelope window,
// the lab sheet and the calculator say it: what was measured against the
// windows, then the part to look at, with the standard value it is nearest
// to and the colour bands to check it by.

#include <array>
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

// The verdict in a few words, for a line under a plot: "R7 semble valoir
// 11,9 kΩ au lieu de 9,1 kΩ", "le montage tient le cahier des charges".
std::string diagnosis_headline(const diagnosis::CaptureDiagnosis &found);

// The table of a measurement: each stage's measured figure, what the design
// gives at that setting, the lab sheet's window and the verdict.
struct MeasurementRow {
  std::string stage;    // "Attack"
  std::string measured; // "0,129 s ± 0,5 ms"
  std::string design;   // "0,130 s"; "—" when the design gives none
  std::string window;   // "0,116 à 0,143 s"; "—" when the setting is unknown
  std::string verdict;  // "OK", "HORS FENÊTRE", "—"
};
std::vector<MeasurementRow>
measurement_rows(const diagnosis::CaptureDiagnosis &found,
                 const std::array<std::optional<double>, kStageCount> &design);

// The table and the sentences as plain text, in columns, for a window's
// fixed-pitch text box.
std::string measurement_text(const std::vector<MeasurementRow> &rows,
                             const std::vector<std::string> &sentences);

// "Attack", "Decay"…; a stage's measurement with its uncertainty: "0,129 s
// ± 0,4 ms", "5,06 V ± 0,02 V".
std::string measured_text(Stage stage, const diagnosis::Measured &measured);
