// The chosen parts within their tolerances: the corners, and builds drawn at
// random from a seed.

#include <gtest/gtest.h>

#include "engine/design_parts.h"
#include "engine/generate_values.h"
#include "engine/tolerance.h"
#include "tests/engine/table_form.h"
#include "tests/engine/worked_example_parts.h"

namespace {

class Tolerances : public testing::Test {
protected:
  const StageSpread &spread(const WorstCase &worst, Stage stage) {
    return worst.stages[static_cast<int>(stage)];
  }

  EngineState state = generated_worked_example();
  DesignParts parts = parts_of(state);
};

// The release's shortest time is 5 × C × R9: only those two parts move it,
// so its corners are easy to work out by hand.
TEST_F(Tolerances, CornersOfTheShortestRelease) {
  ToleranceSettings settings;
  settings.resistor_percent = 10;
  settings.capacitor = {20, 80};
  const WorstCase worst = worst_case(parts, state.sheet, settings);
  const Range release_min = spread(worst, Stage::release).min;
  // 5 × 10 µF × 3.9 kΩ = 0.195 s, C from 8 to 18 µF, R9 from 3.51 to 4.29 kΩ.
  EXPECT_NEAR(release_min.min, 5 * 8e-6 * 3510, 1e-9);
  EXPECT_NEAR(release_min.max, 5 * 18e-6 * 4290, 1e-9);
  // The longest release: R9 + (pot ∥ 16 kΩ), pot 10k ± 20 %.
  const Range release_max = spread(worst, Stage::release).max;
  const auto parallel = [](double a, double b) { return a * b / (a + b); };
  EXPECT_NEAR(release_max.min, 5 * 8e-6 * (3510 + parallel(8000, 14400)), 1e-9);
  EXPECT_NEAR(release_max.max, 5 * 18e-6 * (4290 + parallel(12000, 17600)), 1e-9);
  // An electrolytic's +80 % makes the shortest release far too slow.
  EXPECT_FALSE(spread(worst, Stage::release).covers);
  EXPECT_FALSE(worst.covers);
}

TEST_F(Tolerances, ExactPartsAtTheirCornersStillCover) {
  ToleranceSettings settings;
  settings.resistor_percent = 0;
  settings.pot_percent = 0;
  settings.capacitor = {0, 0};
  const WorstCase worst = worst_case(parts, state.sheet, settings);
  EXPECT_TRUE(worst.covers);
  const StageReport &attack = parts.stages[static_cast<int>(Stage::attack)];
  EXPECT_EQ(spread(worst, Stage::attack).min.min, attack.achieved.min);
  EXPECT_EQ(spread(worst, Stage::attack).max.max, attack.achieved.max);
}

TEST_F(Tolerances, TheSeriesSetsTheResistorTolerance) {
  ToleranceSettings settings;
  const std::pair<Series, double> rows[] = {{Series::e6, 20}, {Series::e12, 10},
                                            {Series::e24, 5}, {Series::e48, 2},
                                            {Series::e96, 1}, {Series::e192, 0.5}};
  for (const auto &[series, percent] : rows) {
    EXPECT_EQ(resistor_tolerance(settings, series), percent);
  }
  settings.resistor_percent = 3;
  EXPECT_EQ(resistor_tolerance(settings, Series::e6), 3);
}

// The same seed gives the same builds in every build of the program: these
// figures are pinned, so a plain, a sanitized and a Clang build must all
// find them.
TEST_F(Tolerances, MonteCarloIsTheSameForTheSameSeed) {
  ToleranceSettings settings;
  settings.runs = 2000;
  settings.seed = 42;
  const MonteCarlo first = monte_carlo(parts, state.sheet, settings);
  const MonteCarlo again = monte_carlo(parts, state.sheet, settings);
  EXPECT_EQ(first.covers_share, again.covers_share);
  for (int stage = 0; stage < 4; ++stage) {
    EXPECT_EQ(first.stages[stage].min.p5, again.stages[stage].min.p5);
    EXPECT_EQ(first.stages[stage].max.p95, again.stages[stage].max.p95);
  }
  EXPECT_EQ(first.runs, 2000);
  EXPECT_EQ(first.seed, 42u);
  EXPECT_EQ(first.covers_share, 26.0 / 2000); // 0x1.a9fbe76c8b439p-7
  EXPECT_EQ(first.stages[static_cast<int>(Stage::attack)].min.p5, 0x1.6ec2430823655p-4);
  EXPECT_EQ(first.stages[static_cast<int>(Stage::release)].max.p95, 0x1.20f0bc41ddd28p-1);

  settings.seed = 43;
  const MonteCarlo other = monte_carlo(parts, state.sheet, settings);
  EXPECT_NE(other.stages[static_cast<int>(Stage::attack)].min.p5, 0x1.6ec2430823655p-4);
}

TEST_F(Tolerances, MonteCarloStaysWithinTheCorners) {
  ToleranceSettings settings;
  settings.runs = 5000;
  const WorstCase worst = worst_case(parts, state.sheet, settings);
  const MonteCarlo monte = monte_carlo(parts, state.sheet, settings);
  EXPECT_GE(monte.covers_share, 0);
  EXPECT_LE(monte.covers_share, 1);
  for (int stage = 0; stage < 4; ++stage) {
    const StageSpread &corners = worst.stages[stage];
    const MonteCarloStage &drawn = monte.stages[stage];
    EXPECT_LE(monte.covers_share, drawn.covers_share);
    EXPECT_LE(corners.min.min, drawn.min.p5) << stage;
    EXPECT_LE(drawn.min.p5, drawn.min.p95) << stage;
    EXPECT_LE(drawn.min.p95, corners.min.max) << stage;
    EXPECT_LE(corners.max.min, drawn.max.p5) << stage;
    EXPECT_LE(drawn.max.p95, corners.max.max) << stage;
  }
  // Tighter parts, more builds that meet the cahier des charges.
  settings.resistor_percent = 1;
  settings.pot_percent = 5;
  settings.capacitor = {1, 1};
  EXPECT_GT(monte_carlo(parts, state.sheet, settings).covers_share, monte.covers_share);
}

} // namespace
