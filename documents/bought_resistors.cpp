#include "documents/bought_resistors.h"

#include <variant>

#include "documents/report_text.h"
#include "engine/engineering_text.h"

namespace {

// Each resistor's place in the row: its drawing (colour_bands_figure's 200 ×
// 60) under two lines of text.
constexpr double kPlaceWidth = 210, kDrawingTop = 34, kHeight = 96;
constexpr double kNameSize = 13;

BoughtResistor bought(std::string name, double ohms, Series series) {
  const auto bands = colour_bands(ohms, series);
  const auto *painted = std::get_if<std::vector<ColourBand>>(&bands);
  return {std::move(name), ohms, painted ? *painted : std::vector<ColourBand>{}};
}

} // namespace

std::vector<BoughtResistor> bought_resistors(const DesignParts &parts) {
  std::vector<BoughtResistor> resistors;
  for (const FixedPart &part : parts.fixed)
    resistors.push_back(bought(upper_name(part.name), part.chosen, parts.series));
  for (const PotPart &pot : parts.pots)
    if (const std::optional<double> ohms = parallel_to_buy(pot))
      resistors.push_back(bought(upper_name(pot.name) + " ∥", *ohms, parts.series));
  return resistors;
}

std::string spoken_resistors(const std::vector<BoughtResistor> &resistors) {
  std::string text;
  for (const BoughtResistor &resistor : resistors)
    text += (text.empty() ? "" : " ") + resistor.name + ", " + format_ohms(resistor.ohms) + " : " +
            (resistor.bands.empty() ? std::string("pas de code de couleurs")
                                    : spoken_bands(resistor.bands)) +
            ".";
  return text;
}

Figure bought_resistors_figure(const std::vector<BoughtResistor> &resistors) {
  Figure figure{kPlaceWidth * double(resistors.size()), kHeight, kFigurePaper, {}, {}, {}, {}, {}};
  for (std::size_t i = 0; i < resistors.size(); ++i) {
    const BoughtResistor &resistor = resistors[i];
    const double left = kPlaceWidth * double(i) + (kPlaceWidth - 200) / 2;
    figure.texts.push_back({{left + 100, 24},
                            resistor.name + "  " + format_ohms(resistor.ohms),
                            kFigureInk,
                            TextAnchor::middle,
                            kNameSize,
                            false});
    Figure drawing = colour_bands_figure(resistor.bands);
    for_each_point(drawing, [&](FigurePoint &p) {
      p.x += left;
      p.y += kDrawingTop;
    });
    for (auto &line : drawing.lines)
      figure.lines.push_back(line);
    for (auto &polyline : drawing.polylines)
      figure.polylines.push_back(polyline);
    for (auto &band : drawing.bands)
      figure.bands.push_back(band);
    for (auto &area : drawing.areas)
      figure.areas.push_back(area);
  }
  return figure;
}
