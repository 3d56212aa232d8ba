// The robust design: parts with margins, so that a target share of real
// builds covers the cahier des charges.

#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "engine/build_ranges.h"
#include "engine/generate_values.h"
#include "engine/robust_design.h"
#include "resources/resource_ids.h"
#include "tests/engine/random_sheets.h"
#include "tests/engine/table_form.h"
#include "tests/engine/worked_example_parts.h"

namespace {

RobustDesign design_of(const EngineState &state, const RobustRequest &request = {},
                       PotRatings ratings = kTemplateRatings) {
  auto result = robust_design(state.sheet, true, ratings, request);
  if (const Refusal *refusal = std::get_if<Refusal>(&result)) {
    ADD_FAILURE() << refusal->message;
    return {};
  }
  return std::get<RobustDesign>(result);
}

std::string refusal_of(const DesignSheet &sheet, const RobustRequest &request,
                       bool computed = true) {
  auto result = robust_design(sheet, computed, kTemplateRatings, request);
  const Refusal *refusal = std::get_if<Refusal>(&result);
  return refusal ? refusal->message : "(a design)";
}

// The worked example at 95 %, 10,000 builds, seed 1: the parts are pinned,
// so that every build of the program (plain, sanitized, Clang, Windows) must
// find the same design from the same seed.
TEST(RobustDesign, WorkedExampleAt95Percent) {
  const EngineState state = generated_worked_example();
  const RobustDesign design = design_of(state);

  struct Fixed {
    double exact, robust;
  };
  const Fixed fixed[] = {{1600, 910}, {9100, 7500}, {3900, 3300}}; // R2, R7, R9
  struct Pot {
    double pot, parallel;
  };
  const Pot pots[] = {{10000, 56000}, {100000, 110000}, {10000, 91000}}; // R1, R6, R8
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(design.exact.fixed[i].chosen, fixed[i].exact) << i;
    EXPECT_EQ(design.parts.fixed[i].chosen, fixed[i].robust) << i;
    EXPECT_EQ(design.parts.pots[i].pot, pots[i].pot) << i;
    EXPECT_EQ(design.parts.pots[i].chosen, pots[i].parallel) << i;
  }
  EXPECT_EQ(design.before.good, 107);
  EXPECT_EQ(design.after.good, 9508);
  EXPECT_GE(design.after.share, 0.95);
  EXPECT_LT(design.after.low, design.after.share);
  EXPECT_GT(design.after.high, design.after.share);

  // The shares are the tolerance analysis' own: "tolerance" after "design"
  // gives the same figures.
  EXPECT_EQ(monte_carlo(design.exact, state.sheet, {}).covers_share, design.before.share);
  const MonteCarlo after = monte_carlo(design.parts, state.sheet, {});
  EXPECT_EQ(after.covers_share, design.after.share);
  for (int stage = 0; stage < 4; ++stage) {
    EXPECT_EQ(after.stages[stage].covers_share, design.stages[stage].share) << stage;
    EXPECT_TRUE(design.parts.stages[stage].covers) << stage;
  }
  for (const int stage : {0, 1, 3}) { // the time stages: inside, never outside
    EXPECT_GT(design.stages[stage].min_margin_percent, 0) << stage;
    EXPECT_GT(design.stages[stage].max_margin_percent, 0) << stage;
  }

  // The decay's shortest time hangs on the sustain divider, the attack's and
  // release's on the capacitor; the longest on the potentiometers, but for the
  // attack's, whose 100k potentiometer has a 110k resistor beside it.
  using namespace tolerance_builds;
  const auto dominant = [&](Stage stage, bool max_end) {
    const RobustStage &row = design.stages[static_cast<int>(stage)];
    return (max_end ? row.max_variance : row.min_variance).dominant;
  };
  EXPECT_EQ(dominant(Stage::decay, false), r3r4_pot);
  EXPECT_EQ(dominant(Stage::decay, true), r1_pot);
  EXPECT_EQ(dominant(Stage::attack, false), capacitor);
  EXPECT_EQ(dominant(Stage::attack, true), capacitor);
  EXPECT_EQ(dominant(Stage::release, false), capacitor);
  EXPECT_EQ(dominant(Stage::release, true), r8_pot);
  double total = 0;
  for (const double share : design.stages[1].min_variance.shares) {
    total += share;
  }
  EXPECT_NEAR(total, 1, 1e-12);

  // Each better part raises the share; the best comes first.
  ASSERT_EQ(design.what_if.size(), 3u);
  for (const WhatIf &row : design.what_if) {
    EXPECT_GE(row.share, design.after.share) << static_cast<int>(row.change);
    EXPECT_GE(design.what_if.front().share, row.share);
  }
}

TEST(RobustDesign, MoreBuildsForAHigherTarget) {
  const EngineState state = generated_worked_example();
  RobustRequest request;
  request.target_percent = 99;
  const RobustDesign high = design_of(state, request);
  request.target_percent = 60;
  const RobustDesign low = design_of(state, request);
  EXPECT_GE(high.after.share, 0.99);
  EXPECT_GE(low.after.share, 0.60);
  EXPECT_LT(low.margin_factor, high.margin_factor);
  // E6 potentiometers, and a rating the level-2 dialog was given.
  request.pots = PotSeries::e6;
  const RobustDesign e6 = design_of(state, request, {10000, 68000, 10000});
  EXPECT_GE(e6.after.share, 0.60);
  EXPECT_EQ(e6.parts.pots[1].pot, 68000);
}

TEST(RobustDesign, RefusesWithAReason) {
  const EngineState state = generated_worked_example();
  // A sustain window near the top of the knob's travel (8.2 V with a 10k
  // R5): the design does not choose R3+R4 or R5, so a quarter of the builds
  // miss it whatever it does.
  TableForm dialog = main_dialog_with_worked_example();
  for (const auto &[control, text] : {std::pair{IDC_R5, "10k"},
                                      {IDC_DECAY_MIN, "500m"},
                                      {IDC_DECAY_MAX, "1"},
                                      {IDC_SUSTAIN_MAX, "7.8"}}) {
    dialog.type(control, text);
  }
  EngineState tight_state;
  generate_values(tight_state, dialog);
  const DesignSheet tight = tight_state.sheet;
  // A sustain above the 555's threshold (10 V), which no part reaches.
  DesignSheet beyond = state.sheet;
  beyond.sustain_max = 10.5;
  // A decay whose shortest time the divider alone nearly makes.
  DesignSheet divider_decay = state.sheet;
  divider_decay.decay_min = 5 * divider_decay.c * divider_decay.rth_low * 1.05;
  RobustRequest too_high;
  too_high.target_percent = 99.95;
  RobustRequest too_low;
  too_low.target_percent = 49;
  RobustRequest not_a_number;
  not_a_number.target_percent = NAN;
  RobustRequest no_builds;
  no_builds.tolerances.runs = 0;
  struct Case {
    const char *what;
    DesignSheet sheet;
    RobustRequest request;
    bool computed;
    std::vector<std::string> words;
  };
  const Case cases[] = {
      {"before any generation", state.sheet, {}, false, {"Générer !!!"}},
      {"target above 99.9", state.sheet, too_high, true, {"entre 50 et 99,9 %", "99,95"}},
      {"target below 50", state.sheet, too_low, true, {"entre 50 et 99,9 %", "pas 49 %"}},
      {"target not a number", state.sheet, not_a_number, true, {"entre 50 et 99,9 %"}},
      {"no builds", state.sheet, no_builds, true, {"au moins un montage"}},
      {"sustain near the top of the travel",
       tight,
       {},
       true,
       {"Viser 95 % ? Impossible", "Sustain ne tient que dans 75,3 %", "R3+R4",
        "Meilleure part atteinte : 75,3 %"}},
      {"sustain beyond the threshold", beyond, {}, true, {"hors de portée", "10,5 V"}},
      {"decay made by the divider",
       divider_decay,
       {},
       true,
       {"Impossible", "Decay", "R3+R4", "R2 au plus bas", "Meilleure part atteinte"}},
  };
  for (const Case &c : cases) {
    const std::string message = refusal_of(c.sheet, c.request, c.computed);
    for (const std::string &word : c.words) {
      EXPECT_NE(message.find(word), std::string::npos) << c.what << ": " << message;
    }
  }
}

TEST(RobustDesign, WilsonInterval) {
  struct Case {
    int good, runs;
    double low, high;
  };
  const Case cases[] = {
      {0, 10, 0, 0.2775327998628892},
      {5, 10, 0.236593090512564, 0.7634069094874361},
      {95, 100, 0.8882495307680808, 0.9784563208456319},
      {10, 10, 0.7224672001371107, 1},
      {9500, 10000, 0.9455528841569758, 0.9541015173094152},
  };
  for (const Case &c : cases) {
    const Share share = wilson_share(c.good, c.runs);
    EXPECT_EQ(share.share, static_cast<double>(c.good) / c.runs);
    EXPECT_NEAR(share.low, c.low, 1e-12) << c.good << "/" << c.runs;
    EXPECT_NEAR(share.high, c.high, 1e-12) << c.good << "/" << c.runs;
  }
  // None good, or all: that end is exact, never a share of 10^-18 %.
  for (const int runs : {10, 10000, 10'000'000}) {
    EXPECT_EQ(wilson_share(0, runs).low, 0.0) << runs;
    EXPECT_EQ(wilson_share(runs, runs).high, 1.0) << runs;
  }
}

TEST(StandardPots, SeriesFromOneKiloOhmToOneMegaOhm) {
  const double e3[] = {1e3, 2.2e3, 4.7e3, 1e4, 2.2e4, 4.7e4, 1e5, 2.2e5, 4.7e5, 1e6};
  EXPECT_TRUE(std::equal(std::begin(e3), std::end(e3), pot_values(PotSeries::e3).begin(),
                         pot_values(PotSeries::e3).end()));
  EXPECT_EQ(pot_values(PotSeries::e6).size(), 19u);
  EXPECT_EQ(pot_values(PotSeries::e6)[4], 4700);
  EXPECT_EQ(pot_series_named("e6"), PotSeries::e6);
  EXPECT_EQ(pot_series_named("E3"), PotSeries::e3);
  EXPECT_EQ(pot_series_named("E12"), std::nullopt);
}

// A random sound sheet with its resistances within what shops sell, and the
// sustain window inside the knob's travel, generated; nullopt when the
// generation refuses it. Its times follow C, so that the parts they need
// stay in the shops' range too.
std::optional<EngineState> random_sheet(std::mt19937_64 &random) {
  const auto draw = [&](double low, double high) { return between(random, low, high); };
  const double vcc = draw(5, 16), vd = draw(0, 1), r3r4 = draw(1e3, 3e4);
  const double r5 = std::max(draw(0.01, 1) * r3r4, vcc / 0.0149 - r3r4);
  const double top = vd + vcc * r3r4 / (r3r4 + r5);
  // Below the 555's threshold, where every decay starts.
  const double highest = std::min(vd + 0.8 * (top - vd), 0.95 * vcc * 2 / 3);
  const double sustain_min = draw(vd + 0.05 * (highest - vd), vd + 0.5 * (highest - vd));
  const double sustain_max = draw(sustain_min, highest);
  const double c = draw(1e-7, 1e-5);
  const auto time = [&](double constants, double floor) {
    return constants * c * (floor + draw(1e3, 3e4));
  };
  const double attack = time(1.09861229, 0), decay = time(5, 2 * r3r4), release = time(5, 0);
  // Drawn in the order written: the three ratios.
  const GeneratedSheet generated = generate_sheet({
      .vcc = vcc,
      .vd = vd,
      .c = c,
      .r3r4 = r3r4,
      .r5 = r5,
      .attack_min = attack,
      .attack_max = attack * draw(1.5, 4),
      .decay_min = decay,
      .decay_max = decay * draw(1.5, 4),
      .sustain_min = sustain_min,
      .sustain_max = sustain_max,
      .release_min = release,
      .release_max = release * draw(1.5, 4),
  });
  if (generated.state.values_generated != 1) {
    return std::nullopt;
  }
  return generated.state;
}

#if defined(__SANITIZE_ADDRESS__)
constexpr int kSheets = 12; // sanitizers run the same checks on fewer sheets
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr int kSheets = 12;
#else
constexpr int kSheets = 200;
#endif
#else
constexpr int kSheets = 200;
#endif

// Over random sheets, an independent Monte Carlo (another seed, 100,000
// builds) finds the design's share at the target or within 1 % of it, never
// below the exact parts', and the nominal build covers every stage.
TEST(RobustDesign, ReachesItsTargetOnRandomSheets) {
  std::mt19937_64 random(19);
  ToleranceSettings check;
  check.runs = 100000;
  check.seed = 20260;
  int designed = 0;
  for (int sheet = 0; sheet < kSheets; ++sheet) {
    const std::optional<EngineState> state = random_sheet(random);
    if (!state) {
      continue;
    }
    auto result = robust_design(state->sheet, true, kTemplateRatings, {});
    ASSERT_TRUE(std::holds_alternative<RobustDesign>(result))
        << "sheet " << sheet << ": " << std::get<Refusal>(result).message;
    const RobustDesign &design = std::get<RobustDesign>(result);
    ++designed;
    const double robust = monte_carlo(design.parts, state->sheet, check).covers_share;
    ToleranceSettings plain_check = check;
    plain_check.runs = 20000; // the exact parts' share is a few percent: fewer builds tell it
    const double exact = monte_carlo(design.exact, state->sheet, plain_check).covers_share;
    EXPECT_GE(robust, 0.94) << "sheet " << sheet;
    EXPECT_GE(robust, exact) << "sheet " << sheet;
    for (const StageReport &stage : design.parts.stages) {
      EXPECT_TRUE(stage.covers) << "sheet " << sheet << " stage " << static_cast<int>(stage.stage);
    }
  }
  // Most random sheets must make it to the check for it to mean anything.
  EXPECT_GE(designed, kSheets * 3 / 4);
}

// The robust design keeps a parallel resistor ten times its potentiometer
// or more (which changes the pair by a tenth at most) only when leaving it
// out makes fewer builds meet the cahier des charges.
TEST(RobustDesign, KeepsAParallelResistorTenTimesItsPotOnlyForItsShare) {
  std::mt19937_64 random(33);
  for (int sheet = 0; sheet < kSheets / 4; ++sheet) {
    const std::optional<EngineState> state = random_sheet(random);
    if (!state) {
      continue;
    }
    auto result = robust_design(state->sheet, true, kTemplateRatings, {});
    if (!std::holds_alternative<RobustDesign>(result)) {
      continue;
    }
    const RobustDesign &design = std::get<RobustDesign>(result);
    const double share = monte_carlo(design.parts, state->sheet, {}).covers_share;
    for (std::size_t i = 0; i < design.parts.pots.size(); ++i) {
      const PotPart &pot = design.parts.pots[i];
      if (!(std::isfinite(pot.chosen) && pot.chosen >= 10 * pot.pot)) {
        continue;
      }
      DesignParts bare = design.parts;
      bare.pots[i].chosen = INFINITY;
      bare.pots[i].effective_max = pot.pot;
      bare.build.*kPotentiometers[i].effective_in_build = pot.pot;
      EXPECT_LT(monte_carlo(bare, state->sheet, {}).covers_share, share)
          << "sheet " << sheet << " " << pot.name << " " << pot.pot << " ∥ " << pot.chosen;
    }
  }
}

} // namespace
