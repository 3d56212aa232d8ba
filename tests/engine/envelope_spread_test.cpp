// The spread of the envelope over builds drawn within the tolerances, and
// its bands on the plot.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "documents/envelope_figure.h"
#include "engine/envelope.h"
#include "engine/envelope_spread.h"
#include "engine/tolerance_builds.h"
#include "tests/engine/worked_example_parts.h"

namespace {

class EnvelopeSpreadOfTheWorkedExample : public testing::Test {
protected:
  static ToleranceSettings tolerances(double resistors, double pots, double capacitor) {
    ToleranceSettings settings;
    settings.resistor_percent = resistors;
    settings.pot_percent = pots;
    settings.capacitor = {capacitor, capacitor};
    return settings;
  }

  // The band's height summed over the instants, both settings.
  static double band_area(const EnvelopeSpread &spread) {
    double area = 0;
    for (const CurveSpread *band : {&spread.at_min, &spread.at_max}) {
      for (std::size_t i = 0; i < band->low.size(); ++i) {
        area += band->high[i].volts - band->low[i].volts;
      }
    }
    return area;
  }

  EngineState state = generated_worked_example();
  DesignParts parts = parts_of(state);
  Envelope nominal = envelope(parts.build, 2);
};

// Nine builds in ten lie around the nominal curve: it is inside the band
// everywhere but at the attack's peak, where the builds turn at different
// times and few of them are still at the threshold when the nominal one is.
TEST_F(EnvelopeSpreadOfTheWorkedExample, HoldsTheNominalCurveAwayFromThePeak) {
  const EnvelopeSpread spread = envelope_spread(parts, ToleranceSettings{}, nominal);
  EXPECT_EQ(spread.builds, kSpreadBuilds);
  for (const auto &[band, curve] :
       {std::pair{&spread.at_min, &nominal.at_min}, std::pair{&spread.at_max, &nominal.at_max}}) {
    ASSERT_EQ(band->low.size(), curve->points.size());
    ASSERT_EQ(band->high.size(), curve->points.size());
    for (std::size_t i = 0; i < curve->points.size(); ++i) {
      const EnvelopePoint &point = curve->points[i];
      EXPECT_EQ(band->low[i].seconds, point.seconds);
      EXPECT_LE(band->low[i].volts, band->high[i].volts);
      const double peak = curve->attack_end;
      if (std::abs(point.seconds - peak) < 0.3 * peak) {
        continue;
      }
      EXPECT_LE(band->low[i].volts, point.volts + 1e-9) << point.seconds;
      EXPECT_GE(band->high[i].volts, point.volts - 1e-9) << point.seconds;
    }
  }
}

TEST_F(EnvelopeSpreadOfTheWorkedExample, NarrowsToTheCurveWithoutTolerancesAndWidensWithThem) {
  const EnvelopeSpread exact = envelope_spread(parts, tolerances(0, 0, 0), nominal);
  for (std::size_t i = 0; i < nominal.at_max.points.size(); ++i) {
    EXPECT_NEAR(exact.at_max.low[i].volts, nominal.at_max.points[i].volts, 1e-9);
    EXPECT_NEAR(exact.at_max.high[i].volts, nominal.at_max.points[i].volts, 1e-9);
    EXPECT_NEAR(exact.at_min.low[i].volts, nominal.at_min.points[i].volts, 1e-9);
    EXPECT_NEAR(exact.at_min.high[i].volts, nominal.at_min.points[i].volts, 1e-9);
  }
  double narrower = band_area(exact);
  for (const double percent : {1.0, 5.0, 20.0}) {
    const double area =
        band_area(envelope_spread(parts, tolerances(percent, percent, percent), nominal));
    EXPECT_GT(area, narrower) << percent << " %";
    narrower = area;
  }
}

// Only C strays: at an instant of the fastest attack, the voltage falls as C
// grows. Of 20 builds, the nearest rank of 5 % is the lowest voltage (the
// largest C) and that of 95 % the 19th lowest (the second smallest C); the
// builds are the analysis' for the same seed.
TEST_F(EnvelopeSpreadOfTheWorkedExample, PercentilesOfTwentyBuildsWhereOnlyCStrays) {
  ToleranceSettings settings = tolerances(0, 0, 20);
  settings.runs = 20;
  settings.seed = 7;
  const EnvelopeSpread spread = envelope_spread(parts, settings, nominal);
  EXPECT_EQ(spread.builds, 20);

  tolerance_builds::Generator generator(settings.seed);
  const auto bands = tolerance_builds::bands(settings, parts.series);
  std::vector<double> factors;
  for (int build = 0; build < 20; ++build) {
    factors.push_back(generator.draw(bands)[tolerance_builds::capacitor]);
  }
  std::sort(factors.begin(), factors.end());

  const BuildValues &b = parts.build;
  const auto charged = [&b](double seconds, double factor) {
    return b.vcc * (1 - std::exp(-seconds / (b.r7 * b.c * factor)));
  };
  int checked = 0;
  for (std::size_t i = 0; i < nominal.at_min.points.size(); ++i) {
    const double t = nominal.at_min.points[i].seconds;
    if (t <= 0 || t > 0.6 * nominal.at_min.attack_end) {
      continue;
    }
    EXPECT_NEAR(spread.at_min.low[i].volts, charged(t, factors[19]), 1e-9) << t;
    EXPECT_NEAR(spread.at_min.high[i].volts, charged(t, factors[1]), 1e-9) << t;
    ++checked;
  }
  EXPECT_GT(checked, 10);
}

TEST_F(EnvelopeSpreadOfTheWorkedExample, BandsGoUnderTheCurvesWithALegendInsideThePlot) {
  Figure figure = envelope_figure(nominal, 640, 400);
  const std::size_t labels = figure.texts.size();
  overlay_build_spread(figure, nominal, envelope_spread(parts, ToleranceSettings{}, nominal));
  ASSERT_EQ(figure.areas.size(), 2u);
  for (const FigureArea &area : figure.areas) {
    EXPECT_EQ(area.outline.size(), 2 * nominal.at_min.points.size());
    EXPECT_GT(area.opacity, 0);
    EXPECT_LT(area.opacity, 0.5) << "the grid and the requirements show through";
    for (const FigurePoint &point : area.outline) {
      EXPECT_GE(point.x, 57.9);
      EXPECT_LE(point.x, 620.1);
    }
  }
  ASSERT_EQ(figure.texts.size(), labels + 1);
  EXPECT_EQ(figure.texts.back().text, "Bandes : 5 à 95 % de 400 montages tirés au sort");
}

} // namespace
