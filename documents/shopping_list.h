#pragma once

// The parts to buy for a build, as a shop understands them: each value once,
// with how many, its kind (series, tolerance, power, make), what it is for,
// and a resistor's colour bands.

#include <optional>
#include <string>
#include <vector>

#include "documents/colour_bands.h"
#include "engine/design_parts.h"
#include "engine/timer_models.h"

struct ShoppingItem {
  int count = 0;
  std::string kind;  // "Résistance E24 ± 5 %, 1/4 W, couche carbone"
  std::string value; // "1,6 kΩ", "NE555"
  std::string uses;  // "R2, R5"
  // A resistor's bands, in the series it is bought in; none for the others.
  std::optional<std::vector<ColourBand>> bands;
  double ohms = 0; // a resistor's value, for its bands' title
};

// Whether a capacitor is bought as an electrolytic (polarised, ± 20 %), or
// as a film one: up to 10 µF a polyester film holds the ± 10 % the analysis
// counts. The shopping list and the breadboard plan show the same part.
bool sold_as_electrolytic(double farads);

// In the order a student fetches them: potentiometers, resistors by value,
// capacitors, semiconductors, the 555 the bench uses.
std::vector<ShoppingItem> shopping_list(const DesignSheet &sheet, const DesignParts &parts,
                                        const TimerModel &bench_timer);
