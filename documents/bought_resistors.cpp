/*
 * Builds the list of resistors a design's parts table has the student buy, then renders it two
 * ways. First come the fixed parts with their chosen values, then, for each potentiometer, the
 * resistor placed beside it when parallel_to_buy gives one. Each entry carries the colour bands
 * that colour_bands returns for its series. spoken_resistors turns the list into one French
 * sentence, and bought_resistors_figure lays the entries out in a row.
 */
#include "documents/bought_resistors.h"

#include <variant>

#include "documents/report_text.h"
#include "wording/engineering_text.h"

namespace {

// Each resistor's place in the row: its name and value over its drawing
// (colour_bands_figure's, three quarters as large).
constexpr double kPlaceWidth = 180, kDrawingScale = 0.75, kDrawingTop = 24, kHeight = 72;
constexpr double kNameSize = 16, kNameBaseline = 18;

// Bands are kept only when the variant holds a band vector; any other result leaves them empty,
// which spoken_resistors reads as "pas de code de couleurs".
BoughtResistor bought(std::string name, std::string part, double ohms, Series series) {
  const auto bands = colour_bands(ohms, series);
  const auto *painted = std::get_if<std::vector<ColourBand>>(&bands);
  return {std::move(name), std::move(part), ohms, painted ? *painted : std::vector<ColourBand>{}};
}

} // namespace

std::vector<BoughtResistor> bought_resistors(const DesignParts &parts) {
  std::vector<BoughtResistor> resistors;
  for (const FixedPart &part : parts.fixed) {
    resistors.push_back(
        bought(upper_name(part.name), std::string(part.name), part.chosen, parts.series));
  }
  for (const PotPart &pot : parts.pots) {
    // A potentiometer with no resistor to buy beside it adds nothing; one that has one is named
    // with " ∥" and "_parallel".
    if (const std::optional<double> ohms = parallel_to_buy(pot)) {
      resistors.push_back(bought(upper_name(pot.name) + " ∥", std::string(pot.name) + "_parallel",
                                 *ohms, parts.series));
    }
  }
  return resistors;
}

std::string spoken_resistors(const std::vector<BoughtResistor> &resistors) {
  std::string text;
  for (const BoughtResistor &resistor : resistors) {
    // A space goes before every entry but the first, and each ends with a full stop, so two
    // resistors read "R2, … . R7, … .".
    text += (text.empty() ? "" : " ") + resistor.name + ", " + format_ohms(resistor.ohms) + " : " +
            (resistor.bands.empty() ? std::string("pas de code de couleurs")
                                    : spoken_bands(resistor.bands)) +
            ".";
  }
  return text;
}

Figure bought_resistors_figure(const std::vector<BoughtResistor> &resistors) {
  // The width grows by one place per resistor, so three resistors give 540; an empty list gives a
  // zero-wide figure.
  Figure figure{kPlaceWidth * double(resistors.size()), kHeight, kFigurePaper, {}, {}, {}, {}, {}};
  for (std::size_t i = 0; i < resistors.size(); ++i) {
    const BoughtResistor &resistor = resistors[i];
    // Place i is centred at 180·(i + 0.5): 90 for the first, 270 for the second.
    const double middle = kPlaceWidth * (double(i) + 0.5);
    figure.texts.push_back({{middle, kNameBaseline},
                            resistor.name + "  " + format_ohms(resistor.ohms),
                            kFigureInk,
                            TextAnchor::middle,
                            kNameSize,
                            false});
    Figure drawing = scaled_figure(colour_bands_figure(resistor.bands), kDrawingScale);
    // The drawing is shifted so that its centre lies under the name and its top at kDrawingTop.
    const double left = middle - drawing.width / 2;
    for_each_point(drawing, [&](FigurePoint &p) {
      p.x += left;
      p.y += kDrawingTop;
    });
    figure.lines.insert(figure.lines.end(), drawing.lines.begin(), drawing.lines.end());
    figure.polylines.insert(figure.polylines.end(), drawing.polylines.begin(),
                            drawing.polylines.end());
    figure.bands.insert(figure.bands.end(), drawing.bands.begin(), drawing.bands.end());
    figure.areas.insert(figure.areas.end(), drawing.areas.begin(), drawing.areas.end());
  }
  return figure;
}
