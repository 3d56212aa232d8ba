#pragma once

// The resistors a design's parts table has the student buy (R2, R7, R9 and
// the resistors beside the potentiometers), each with its colour bands: as
// the parts window draws them in a row, and as a screen reader says them.

#include <string>
#include <vector>

#include "documents/colour_bands.h"
#include "documents/figure.h"
#include "engine/design_parts.h"

struct BoughtResistor {
  std::string name; // "R2", "R1 ∥"
  std::string part; // "r2", "r1_parallel": as scripts and files name it
  double ohms;
  std::vector<ColourBand> bands; // none when the value has no code in its series
};

std::vector<BoughtResistor> bought_resistors(const DesignParts &parts);

// "R2, 1,6 kΩ : marron, bleu, rouge, or. R7, …": each resistor, its value and
// its bands, in the table's order.
std::string spoken_resistors(const std::vector<BoughtResistor> &resistors);

// The resistors side by side, each drawn with its bands, its name and value
// over it.
Figure bought_resistors_figure(const std::vector<BoughtResistor> &resistors);
