#pragma once

// A resistor's colour code, as IEC 60062 paints it and as students sort their
// parts by it: the bands of a standard value in its series, their French
// names for the tooltips and a screen reader, their colours for a drawing.
//
// E6 to E24 values carry two digits, so four bands: two digits, the
// multiplier, the tolerance. E48 and above carry three, so five. The
// tolerance band is the one the series is sold with in the engine's table
// (engine/standard_series.h): silver ±10 % (E12), gold ±5 % (E24), red ±2 %
// (E48), brown ±1 % (E96), green ±0,5 % (E192). E6's ±20 % has no band in
// the code, and none is drawn: an E6 part shows three bands, with the bare
// body where the tolerance band would be. Gold (×0,1) and silver (×0,01) are
// the multipliers under 10 Ω; a 0 Ω jumper is one black band.

#include <string>
#include <string_view>
#include <vector>

#include "documents/figure.h"
#include "engine/refusal.h"
#include "engine/standard_series.h"

enum class BandRole { digit, multiplier, tolerance, jumper };

struct ColourBand {
  std::string_view name; // "marron"
  Colour colour;         // sRGB, for drawing
  BandRole role;
};

// The bands of a resistor of that value in that series, in reading order
// (the tolerance band last); refused when the value is no standard value of
// the series that the code's digits and multipliers can paint.
Result<std::vector<ColourBand>> colour_bands(double ohms, Series series);

// The names in reading order, as a screen reader says them and a tooltip
// shows them: "marron, rouge, rouge, or".
std::string spoken_bands(const std::vector<ColourBand> &bands);

// The resistor's body and leads, with its bands: the tolerance band set
// apart at the right end, where the code is read from the other.
Figure colour_bands_figure(const std::vector<ColourBand> &bands);

// That figure as an SVG document, its title saying the value and the bands.
std::string colour_bands_svg(double ohms, const std::vector<ColourBand> &bands);
