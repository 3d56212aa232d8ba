// A resistor's colour bands: the code of a standard value in its series, what
// a screen reader says of it, and its drawing.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

#include "documents/colour_bands.h"
#include "engine/standard_values.h"

namespace {

// The names the code gives, or the refusal's sentence.
std::string described(double ohms, Series series) {
  // colour_bands returns either the bands or a Refusal; the test compares one string for both, so
  // a refusal is written as "refus : " followed by its message.
  const auto bands = colour_bands(ohms, series);
  // get_if gives a pointer only when the variant holds a Refusal, so a null pointer here means the
  // bands were found.
  if (const Refusal *refusal = std::get_if<Refusal>(&bands)) {
    return "refus : " + refusal->message;
  }
  return spoken_bands(std::get<std::vector<ColourBand>>(bands));
}

// One expected result: a value, the series it is looked up in, and the spoken bands or the
// prefixed refusal that described() should return.
struct Case {
  double ohms;
  Series series;
  std::string bands;
};

// The table covers ordinary codes, values below ten ohms that need a gold or silver multiplier,
// the single black band of zero, and refusals for values outside the series or its range, negative
// values, NaN and infinity.
const Case kCases[] = {
    {1200, Series::e24, "marron, rouge, rouge, or"},
    {1600, Series::e24, "marron, bleu, rouge, or"},
    {1600 * (1 + 1e-12), Series::e24, "marron, bleu, rouge, or"}, // as the formulas round it
    {910, Series::e24, "blanc, marron, marron, or"},
    {1, Series::e24, "marron, noir, or, or"},
    {10, Series::e24, "marron, noir, noir, or"},
    {4.7, Series::e12, "jaune, violet, or, argent"},
    {0.1, Series::e24, "marron, noir, argent, or"},
    {0.47, Series::e24, "jaune, violet, argent, or"},
    {1000, Series::e12, "marron, noir, rouge, argent"},
    {1e6, Series::e24, "marron, noir, vert, or"},
    {10e6, Series::e24, "marron, noir, bleu, or"},
    {4700, Series::e6, "jaune, violet, rouge"},
    {10.2e3, Series::e96, "marron, noir, rouge, rouge, marron"},
    {1050, Series::e96, "marron, noir, vert, marron, marron"},
    {1050, Series::e48, "marron, noir, vert, marron, rouge"},
    {1, Series::e96, "marron, noir, noir, argent, marron"},
    {10e6, Series::e96, "marron, noir, noir, vert, marron"},
    {2.34e3, Series::e192, "rouge, orange, jaune, marron, vert"},
    {9.2e3, Series::e192, "blanc, rouge, noir, marron, vert"},
    {0, Series::e24, "noir"},
    {0, Series::e96, "noir"},
    {1700, Series::e24,
     "refus : Pas de code des couleurs pour 1,7 kΩ : ce n'est pas une valeur E24 à deux chiffres "
     "entre 100 mΩ et 91 GΩ."},
    {1020, Series::e24,
     "refus : Pas de code des couleurs pour 1,02 kΩ : ce n'est pas une valeur E24 à deux chiffres "
     "entre 100 mΩ et 91 GΩ."},
    {1200, Series::e48,
     "refus : Pas de code des couleurs pour 1,2 kΩ : ce n'est pas une valeur E48 à trois chiffres "
     "entre 1 Ω et 953 GΩ."},
    {0.1, Series::e96,
     "refus : Pas de code des couleurs pour 100 mΩ : ce n'est pas une valeur E96 à trois chiffres "
     "entre 1 Ω et 976 GΩ."},
    {0.01, Series::e24,
     "refus : Pas de code des couleurs pour 10 mΩ : ce n'est pas une valeur E24 à deux chiffres "
     "entre 100 mΩ et 91 GΩ."},
    {100e9, Series::e24,
     "refus : Pas de code des couleurs pour 100 GΩ : ce n'est pas une valeur E24 à deux chiffres "
     "entre 100 mΩ et 91 GΩ."},
    {1600.001, Series::e24,
     "refus : Pas de code des couleurs pour 1,6 kΩ : ce n'est pas une valeur E24 à deux chiffres "
     "entre 100 mΩ et 91 GΩ."},
    {-1000, Series::e24,
     "refus : Pas de code des couleurs pour −1 kΩ : une résistance n'est jamais négative."},
    {NAN, Series::e24, "refus : Pas de code des couleurs pour une valeur qui n'est pas un nombre."},
    {INFINITY, Series::e24,
     "refus : Pas de code des couleurs pour ∞ Ω : ce n'est pas une valeur E24 à deux chiffres "
     "entre 100 mΩ et 91 GΩ."},
};

TEST(ColourBands, TableOfValues) {
  for (const Case &c : kCases) {
    // On a failure the message names the value and its series, because several cases share a
    // value.
    EXPECT_EQ(described(c.ohms, c.series), c.bands)
        << c.ohms << " in " << series_row(c.series).name;
  }
}

// The code read back as a student reads it, from the names alone.
double read_back(const std::vector<ColourBand> &bands) {
  // Gold and silver stand for the negative powers of ten when they are multipliers; as tolerance
  // bands their entries are never read.
  const std::map<std::string_view, int> digit = {
      {"noir", 0}, {"marron", 1}, {"rouge", 2}, {"orange", 3}, {"jaune", 4}, {"vert", 5},
      {"bleu", 6}, {"violet", 7}, {"gris", 8},  {"blanc", 9},  {"or", -1},   {"argent", -2}};
  double mantissa = 0;
  int exponent = 0;
  // Digits are read left to right into the mantissa, and the multiplier band sets the power of
  // ten; tolerance bands add nothing. For example, marron, rouge, rouge, or gives 12 × 10² = 1200,
  // and jaune, violet, or gives 47 × 10⁻¹ = 4.7.
  for (const ColourBand &band : bands) {
    if (band.role == BandRole::digit) {
      mantissa = 10 * mantissa + digit.at(band.name);
    }
    if (band.role == BandRole::multiplier) {
      exponent = digit.at(band.name);
    }
  }
  return mantissa * std::pow(10.0, exponent);
}

// Every standard value the calculator offers has a code that gives it back,
// with the digits and the tolerance band of its series.
TEST(ColourBands, EveryStandardValueReadsBackWithItsSeriesTolerance) {
  // Each series has its digit count and its tolerance colour; E6 has no tolerance band at all.
  const struct {
    Series series;
    std::size_t digits;
    std::string_view tolerance; // empty: no band
  } kSeries[] = {{Series::e6, 2, ""},       {Series::e12, 2, "argent"}, {Series::e24, 2, "or"},
                 {Series::e48, 3, "rouge"}, {Series::e96, 3, "marron"}, {Series::e192, 3, "vert"}};
  for (const auto &s : kSeries) {
    for (const double ohms : standard_values(s.series)) {
      const auto found = colour_bands(ohms, s.series);
      // ASSERT stops the test at the first refusal, because std::get on the bands below would
      // throw; the streamed message is only evaluated when the assertion fails.
      ASSERT_TRUE(std::holds_alternative<std::vector<ColourBand>>(found))
          << ohms << " " << std::get<Refusal>(found).message;
      const auto &bands = std::get<std::vector<ColourBand>>(found);
      // The tolerance is relative, about 1e-12 of the value, so pow and the rounding in the
      // formulas may differ in the last bits without failing the test.
      EXPECT_NEAR(read_back(bands), ohms, 1e-12 * ohms) << spoken_bands(bands);
      const std::size_t tolerance_bands = s.tolerance.empty() ? 0 : 1;
      // Band count is digits + multiplier + tolerance: 3 for E6, 4 for E12 and E24, 5 for E48 to
      // E192.
      ASSERT_EQ(bands.size(), s.digits + 1 + tolerance_bands) << ohms;
      for (std::size_t i = 0; i < bands.size(); ++i) {
        // The roles are expected by position: all the digits first, then exactly one multiplier,
        // then the tolerance band.
        const BandRole role = i < s.digits    ? BandRole::digit
                              : i == s.digits ? BandRole::multiplier
                                              : BandRole::tolerance;
        EXPECT_EQ(bands[i].role, role) << ohms << " band " << i;
      }
      if (tolerance_bands) {
        EXPECT_EQ(bands.back().name, s.tolerance) << ohms;
      }
    }
  }
}

// The drawing: the body, then each band over it in reading order from left
// to right, in its own colour, the tolerance band set apart at the right.
TEST(ColourBands, FigureDrawsEveryBandInOrderOnTheBody) {
  for (const Case &c : kCases) {
    const auto found = colour_bands(c.ohms, c.series);
    // Refusals have nothing to draw, so they are skipped.
    if (!std::holds_alternative<std::vector<ColourBand>>(found)) {
      continue;
    }
    const auto &bands = std::get<std::vector<ColourBand>>(found);
    const Figure figure = colour_bands_figure(bands);
    // The expected spoken bands label each failure, since one value appears in several series.
    const std::string where = c.bands;
    // The figure holds the body first and then one rectangle per band, in the same order as the
    // bands.
    ASSERT_EQ(figure.bands.size(), bands.size() + 1) << where;
    const FigureBand &body = figure.bands.front();
    std::vector<double> gaps;
    for (std::size_t i = 0; i < bands.size(); ++i) {
      const FigureBand &drawn = figure.bands[i + 1];
      const Colour want = bands[i].colour;
      EXPECT_TRUE(drawn.fill.red == want.red && drawn.fill.green == want.green &&
                  drawn.fill.blue == want.blue)
          << where << " band " << i;
      // Each band lies strictly inside the body's width and covers its full height.
      EXPECT_GT(drawn.from.x, body.from.x) << where;
      EXPECT_LT(drawn.to.x, body.to.x) << where;
      EXPECT_EQ(drawn.from.y, body.from.y) << where;
      EXPECT_EQ(drawn.to.y, body.to.y) << where;
      if (i > 0) {
        // figure.bands[i] is the band before this one, because of the body at index 0; the gap is
        // the distance from its right edge to this band's left edge.
        gaps.push_back(drawn.from.x - figure.bands[i].to.x);
      }
    }
    if (bands.back().role == BandRole::tolerance) {
      // The gap before the tolerance band must be more than twice the smallest gap between the
      // other bands. For 1200 Ω the bands end at 58, 74 and 90 and start at 66, 82 and 142, so the
      // gaps are 8, 8 and 52, and 52 > 16.
      EXPECT_GT(gaps.back(), 2 * *std::min_element(gaps.begin(), gaps.end() - 1)) << where;
    }
    // Every gap must be positive, so the bands never overlap and run from left to right in reading
    // order.
    for (const double gap : gaps) {
      EXPECT_GT(gap, 0) << where;
    }
  }
}

TEST(ColourBands, SvgOfTwelveHundredOhms) {
  const auto bands = std::get<std::vector<ColourBand>>(colour_bands(1200, Series::e24));
  // The body rectangle spans x 40 to 160, and the leads run from each of its ends to the edge of
  // the 200-wide picture; the bands are 8 wide at a 16 pitch, with the gold tolerance band set
  // apart at 142.
  EXPECT_EQ(colour_bands_svg(1200, bands),
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"200.00\" height=\"60.00\" "
            "viewBox=\"0 0 200.00 60.00\">\n"
            "<title>1,2 kΩ : marron, rouge, rouge, or</title>\n"
            "<rect width=\"100%\" height=\"100%\" fill=\"#ffffff\"/>\n"
            "<rect x=\"40.00\" y=\"15.00\" width=\"120.00\" height=\"30.00\" fill=\"#e1c8a0\"/>\n"
            "<rect x=\"50.00\" y=\"15.00\" width=\"8.00\" height=\"30.00\" fill=\"#8b4513\"/>\n"
            "<rect x=\"66.00\" y=\"15.00\" width=\"8.00\" height=\"30.00\" fill=\"#dc1e1e\"/>\n"
            "<rect x=\"82.00\" y=\"15.00\" width=\"8.00\" height=\"30.00\" fill=\"#dc1e1e\"/>\n"
            "<rect x=\"142.00\" y=\"15.00\" width=\"8.00\" height=\"30.00\" fill=\"#cfa028\"/>\n"
            "<line x1=\"0.00\" y1=\"30.00\" x2=\"40.00\" y2=\"30.00\" fill=\"none\" "
            "stroke=\"#969696\" stroke-width=\"3.00\"/>\n"
            "<line x1=\"160.00\" y1=\"30.00\" x2=\"200.00\" y2=\"30.00\" fill=\"none\" "
            "stroke=\"#969696\" stroke-width=\"3.00\"/>\n"
            "<polyline points=\"40.00,15.00 160.00,15.00 160.00,45.00 40.00,45.00 40.00,15.00\" "
            "fill=\"none\" stroke=\"#202020\" stroke-width=\"1.50\" stroke-linejoin=\"round\"/>\n"
            "</svg>\n");
}

} // namespace
