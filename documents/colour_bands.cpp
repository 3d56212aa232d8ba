#include "documents/colour_bands.h"

#include <cmath>
#include <optional>

#include "documents/svg_figure.h"
#include "engine/standard_values.h"
#include "wording/engineering_text.h"

namespace {

struct Paint {
  std::string_view name;
  Colour colour;
};

// The ten digits' colours, 0 to 9, which also paint the multipliers ×1 to ×10^9.
constexpr Paint kDigits[] = {
    {"noir", {0, 0, 0}},        {"marron", {139, 69, 19}},  {"rouge", {220, 30, 30}},
    {"orange", {255, 140, 0}},  {"jaune", {255, 215, 0}},   {"vert", {0, 150, 60}},
    {"bleu", {30, 90, 220}},    {"violet", {140, 60, 180}}, {"gris", {128, 128, 128}},
    {"blanc", {255, 255, 255}},
};
constexpr Paint kGold{"or", {207, 160, 40}};
constexpr Paint kSilver{"argent", {192, 192, 192}};

// The multipliers the code has: silver ×0,01 and gold ×0,1 below the digits'.
constexpr int kSmallestExponent = -2;
constexpr int kLargestExponent = 9;

Paint multiplier_paint(int exponent) {
  if (exponent == -2) {
    return kSilver;
  }
  if (exponent == -1) {
    return kGold;
  }
  return kDigits[exponent];
}

// The tolerance bands of IEC 60062 for the tolerances the series are sold
// with; ±20 % is the code without a band.
struct ToleranceBand {
  double percent;
  const Paint *paint; // null: no band
};

constexpr ToleranceBand kToleranceBands[] = {
    {20, nullptr},       {10, &kSilver},     {5, &kGold},
    {2, &kDigits[2]},    {1, &kDigits[1]},   {0.5, &kDigits[5]},
    {0.25, &kDigits[6]}, {0.1, &kDigits[7]}, {0.05, &kDigits[8]},
};

constexpr const ToleranceBand *tolerance_band(double percent) {
  for (const ToleranceBand &band : kToleranceBands) {
    if (band.percent == percent) {
      return &band;
    }
  }
  return nullptr;
}

constexpr bool every_series_has_its_band() {
  for (const SeriesRow &row : kSeriesRows) {
    if (!tolerance_band(row.tolerance_percent)) {
      return false;
    }
  }
  return true;
}
static_assert(every_series_has_its_band(), "a series sold with a tolerance the code cannot paint");

// A value as the code paints it: its significant digits as a whole number
// (16 for 1,6 kΩ in E24, 160 in E96) and the power of ten they are multiplied by.
struct Painted {
  int mantissa;
  int exponent;
};

double painted_ohms(Painted painted) {
  return painted.exponent < 0 ? painted.mantissa / std::pow(10.0, -painted.exponent)
                              : painted.mantissa * std::pow(10.0, painted.exponent);
}

// The series' mantissa and the multiplier that make the value, if any.
std::optional<Painted> painted(double ohms, const SeriesRow &row) {
  for (int exponent = kSmallestExponent; exponent <= kLargestExponent; ++exponent) {
    for (const int mantissa : row.mantissas) {
      const double standard = painted_ohms({mantissa, exponent});
      if (std::abs(ohms - standard) <= kSameValueRelative * standard) {
        return Painted{mantissa, exponent};
      }
    }
  }
  return std::nullopt;
}

std::string no_code(double ohms, const std::string &why) {
  return "Pas de code des couleurs pour " + format_ohms(ohms, 6) + " : " + why;
}

Refusal not_in_series(double ohms, const SeriesRow &row) {
  const int digits = row.fraction_digits + 1;
  const double smallest = painted_ohms({row.mantissas.front(), kSmallestExponent});
  const double largest = painted_ohms({row.mantissas.back(), kLargestExponent});
  return {no_code(ohms, "ce n'est pas une valeur " + std::string(row.name) + " à " +
                            (digits == 2 ? "deux" : "trois") + " chiffres entre " +
                            format_ohms(smallest) + " et " + format_ohms(largest) + ".")};
}

} // namespace

Result<std::vector<ColourBand>> colour_bands(double ohms, Series series) {
  if (std::isnan(ohms)) {
    return Refusal{"Pas de code des couleurs pour une valeur qui n'est pas un nombre."};
  }
  if (ohms == 0) {
    return std::vector<ColourBand>{{kDigits[0].name, kDigits[0].colour, BandRole::jumper}};
  }
  if (ohms < 0) {
    return Refusal{no_code(ohms, "une résistance n'est jamais négative.")};
  }
  const SeriesRow &row = series_row(series);
  const std::optional<Painted> found = painted(ohms, row);
  if (!found) {
    return not_in_series(ohms, row);
  }
  std::vector<ColourBand> bands;
  for (const char digit : std::to_string(found->mantissa)) { // 160: marron, bleu, noir
    bands.push_back({kDigits[digit - '0'].name, kDigits[digit - '0'].colour, BandRole::digit});
  }
  const Paint multiplier = multiplier_paint(found->exponent);
  bands.push_back({multiplier.name, multiplier.colour, BandRole::multiplier});
  if (const ToleranceBand *tolerance = tolerance_band(row.tolerance_percent); tolerance->paint) {
    bands.push_back({tolerance->paint->name, tolerance->paint->colour, BandRole::tolerance});
  }
  return bands;
}

std::string spoken_bands(const std::vector<ColourBand> &bands) {
  std::string names;
  for (const ColourBand &band : bands) {
    names += (names.empty() ? "" : ", ") + std::string(band.name);
  }
  return names;
}

namespace {

constexpr Colour kLead{150, 150, 150};
// Two-digit parts are carbon film on a beige body, three-digit ones metal
// film on a pale blue one, as the shops sell them.
constexpr Colour kCarbonBody{225, 200, 160};
constexpr Colour kMetalBody{170, 200, 225};

constexpr double kWidth = 200, kHeight = 60;
constexpr double kBodyLeft = 40, kBodyRight = 160, kBodyTop = 15, kBodyBottom = 45;
constexpr double kBandWidth = 8;
constexpr double kFirstBand = 50, kBandStep = 16;
constexpr double kToleranceBand = 142; // apart from the others, for the reader to start at them

double band_left(const ColourBand &band, std::size_t place) {
  switch (band.role) {
  case BandRole::jumper:
    return (kBodyLeft + kBodyRight - kBandWidth) / 2;
  case BandRole::tolerance:
    return kToleranceBand;
  case BandRole::digit:
  case BandRole::multiplier:
    break;
  }
  return kFirstBand + kBandStep * double(place);
}

bool three_digits(const std::vector<ColourBand> &bands) {
  std::size_t digits = 0;
  for (const ColourBand &band : bands) {
    digits += band.role == BandRole::digit;
  }
  return digits == 3;
}

} // namespace

Figure colour_bands_figure(const std::vector<ColourBand> &bands) {
  Figure figure{kWidth, kHeight, kFigurePaper, {}, {}, {}, {}, {}};
  const double middle = (kBodyTop + kBodyBottom) / 2;
  figure.lines.push_back({{0, middle}, {kBodyLeft, middle}, {kLead, 3, false}});
  figure.lines.push_back({{kBodyRight, middle}, {kWidth, middle}, {kLead, 3, false}});
  figure.bands.push_back({{kBodyLeft, kBodyTop},
                          {kBodyRight, kBodyBottom},
                          three_digits(bands) ? kMetalBody : kCarbonBody});
  for (std::size_t place = 0; place < bands.size(); ++place) {
    const double left = band_left(bands[place], place);
    figure.bands.push_back(
        {{left, kBodyTop}, {left + kBandWidth, kBodyBottom}, bands[place].colour});
  }
  figure.polylines.push_back({{{kBodyLeft, kBodyTop},
                               {kBodyRight, kBodyTop},
                               {kBodyRight, kBodyBottom},
                               {kBodyLeft, kBodyBottom},
                               {kBodyLeft, kBodyTop}},
                              {kFigureInk, 1.5, false}});
  return figure;
}

std::string colour_bands_svg(double ohms, const std::vector<ColourBand> &bands) {
  return svg_document(colour_bands_figure(bands), format_ohms(ohms) + " : " + spoken_bands(bands));
}
