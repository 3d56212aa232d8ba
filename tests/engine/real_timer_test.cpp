// The tolerance analysis and the robust design with a real 555: each build's
// attack and release from the realistic formulas, judged on the same builds
// as the formulas' 555.

#include <gtest/gtest.h>

#include <string>
#include <variant>

#include "engine/formulas.h"
#include "engine/generate_values.h"
#include "engine/realistic_formulas.h"
#include "engine/robust_design.h"
#include "engine/timer_ranges.h"
#include "engine/tolerance.h"
#include "resources/resource_ids.h"
#include "tests/engine/table_form.h"
#include "tests/engine/worked_example_parts.h"

namespace {

constexpr int kAttack = static_cast<int>(Stage::attack);

ToleranceSettings judged_with(const char *model, int runs = 10000, std::uint64_t seed = 1) {
  ToleranceSettings settings;
  settings.timer = model ? timer_model(model) : nullptr;
  settings.runs = runs;
  settings.seed = seed;
  return settings;
}

class RealTimer : public testing::Test {
protected:
  EngineState state = generated_worked_example();
  DesignParts parts = parts_of(state);
};

// A bipolar 555 stretches every attack by nearly one factor, 1.30 at 15 V
// (its Darlington and D1 drop less at the smaller current of the knob at
// full travel: 1.25 there): asked for attacks that much longer, it covers in
// as many builds as the formulas' 555 on the sheet's own. On the sheet's
// own, its quickest corner is already too slow.
TEST_F(RealTimer, AnNe555CoversAttacksLongerByTheClosedFormsFactor) {
  const auto factor = [&](bool at_max) {
    return realistic_attack_factor(parts.build, knob_setting(parts.build, at_max),
                                   *timer_model("ne555"))
               .value() /
           kAttackTimeConstants;
  };
  EXPECT_NEAR(factor(false), 1.304, 0.005);
  EXPECT_NEAR(factor(true), 1.248, 0.005);
  DesignSheet longer = state.sheet;
  longer.attack_min *= factor(false);
  longer.attack_max *= factor(true);
  const MonteCarlo formulas = monte_carlo(parts, state.sheet, judged_with(nullptr));
  const MonteCarlo stretched = monte_carlo(parts, longer, judged_with("ne555"));
  EXPECT_GT(formulas.stages[kAttack].covers_share, 0.15);
  EXPECT_NEAR(stretched.stages[kAttack].covers_share, formulas.stages[kAttack].covers_share, 0.01);
  const MonteCarloStage &real_attack = stretched.stages[kAttack];
  const MonteCarloStage &formulas_attack = formulas.stages[kAttack];
  // The factor shifts a little with each build's current, and each chip's
  // threshold widens the spread by a little.
  EXPECT_NEAR(real_attack.min.p5 / formulas_attack.min.p5, factor(false), 0.004);
  EXPECT_NEAR(real_attack.max.p95 / formulas_attack.max.p95, factor(true), 0.004);

  const WorstCase worst = worst_case(parts, state.sheet, judged_with("ne555"));
  EXPECT_GT(worst.stages[kAttack].min.min, state.sheet.attack_min);
  const MonteCarlo real = monte_carlo(parts, state.sheet, judged_with("ne555"));
  EXPECT_EQ(real.stages[kAttack].covers_share, 0);
  EXPECT_EQ(real.covers_share, 0);
  EXPECT_GT(formulas.covers_share, 0.01);
  // D2 drops less at a settled sustain's tiny current than the sheet's
  // 0.7 V: at the formulas' marks every build's sustain lies some 0.45 V lower.
  constexpr int kSustain = static_cast<int>(Stage::sustain);
  for (const auto ends : {&MonteCarloStage::min, &MonteCarloStage::max}) {
    const double lower = (formulas.stages[kSustain].*ends).p5 - (real.stages[kSustain].*ends).p5;
    EXPECT_GT(lower, 0.3);
    EXPECT_LT(lower, 0.6);
  }
}

// D3 stays in the release's path: the release lasts longer than 5 RC (the
// more, the lower it starts) and leaves C on the diode's drop, whatever the
// 555, since the gate input takes its current (only the level it starts
// from is the 555's, by its discharge transistor's few ohms).
TEST_F(RealTimer, TheReleaseEndsOnD3sDrop) {
  const BuildRanges formulas = build_ranges(parts.build);
  for (const char *model : {"ne555", "cmos"}) {
    const TimerModel *timer = timer_model(model);
    const double note = parts.note;
    const BuildRanges real = timer_build_ranges(parts.build, timer, note);
    const Range floor = release_floor(parts.build, timer, note);
    for (const Range range : {formulas[Stage::release], real[Stage::release]}) {
      EXPECT_GT(range.max, range.min) << model;
    }
    // From 5.06 V at R9 alone: a fifth longer; from 7.15 V at the knob's
    // full travel: an eighth.
    EXPECT_NEAR(real[Stage::release].min / formulas[Stage::release].min, 1.196, 0.005) << model;
    EXPECT_NEAR(real[Stage::release].max / formulas[Stage::release].max, 1.124, 0.005) << model;
    EXPECT_GT(floor.min, 0.3) << model;
    EXPECT_LT(floor.max, 0.45) << model;
    EXPECT_NEAR(real[Stage::release].min,
                timer_build_ranges(parts.build, timer_model("ne555"), note)[Stage::release].min,
                1e-3 * real[Stage::release].min);
  }
  EXPECT_EQ(release_floor(parts.build, nullptr, 1).max, 0);
}

// The resistance a time needs gives that time back, at both settings.
TEST_F(RealTimer, PathResistanceIsTheInverseOfTheTime) {
  for (const char *model : {"ne555", "cmos"}) {
    for (const bool at_max : {false, true}) {
      for (const double seconds : {0.15, 0.5, 3.0}) {
        BuildValues build = parts.build;
        build.r6_effective = build.r8_effective = 0;
        const double note = parts.note;
        build.r7 = stage_path_ohms(Stage::attack, seconds, build, at_max, timer_model(model), note);
        build.r9 =
            stage_path_ohms(Stage::release, seconds, build, at_max, timer_model(model), note);
        const BuildRanges ranges = timer_build_ranges(build, timer_model(model), note);
        const auto end = [&](Stage stage) {
          return at_max ? ranges[stage].max : ranges[stage].min;
        };
        EXPECT_NEAR(end(Stage::attack), seconds, 1e-9 * seconds) << model << " " << seconds;
        EXPECT_NEAR(end(Stage::release), seconds, 1e-9 * seconds) << model << " " << seconds;
      }
    }
  }
}

RobustDesign design_of(const EngineState &state, const RobustRequest &request) {
  auto result = robust_design(state.sheet, true, kTemplateRatings, request);
  if (const Refusal *refusal = std::get_if<Refusal>(&result)) {
    ADD_FAILURE() << refusal->message;
    return {};
  }
  return std::get<RobustDesign>(result);
}

// Designed for a real 555, the parts meet the target when an independent
// Monte Carlo (another seed, more builds) judges them on that 555; the
// formulas' robust parts fall far short on it.
TEST_F(RealTimer, TheRobustDesignMeetsItsTargetOnARealTimer) {
  const std::pair<const char *, double> cases[] = {{"ne555", 90}, {"ne555", 95}, {"cmos", 95}};
  for (const auto &[model, target] : cases) {
    RobustRequest request;
    request.target_percent = target;
    request.tolerances = judged_with(model, 4000);
    const RobustDesign real = design_of(state, request);
    const double share =
        monte_carlo(real.parts, state.sheet, judged_with(model, 20000, 7)).covers_share;
    EXPECT_GE(share, target / 100 - 0.015) << model << " " << target;
    EXPECT_GE(real.after.share, target / 100) << model << " " << target;

    request.tolerances.timer = nullptr;
    const RobustDesign formulas = design_of(state, request);
    EXPECT_LT(monte_carlo(formulas.parts, state.sheet, judged_with(model, 4000)).covers_share,
              target / 100 - 0.2)
        << model << " " << target;
    // A shorter attack's path: a smaller R7, and a smaller R6 pair.
    EXPECT_LT(real.parts.build.r7, formulas.parts.build.r7) << model;
    EXPECT_LT(real.parts.build.r7 + real.parts.build.r6_effective,
              formulas.parts.build.r7 + formulas.parts.build.r6_effective)
        << model;
    // The nominal build lies inside every time window, on the real 555.
    for (const RobustStage &stage : real.stages) {
      EXPECT_GE(stage.min_margin_percent, 0) << model;
      EXPECT_GE(stage.max_margin_percent, 0) << model;
    }
  }
}

// On a low supply a bipolar 555's output, less D1's drop, leaves little
// above the threshold: no part makes a short attack short enough.
TEST_F(RealTimer, ALowSupplyRefusesTheDesignWithTheReason) {
  struct Case {
    const char *vcc;
    const char *attack_min;
    const char *message;
  };
  const Case cases[] = {
      {"5", "0.003",
       "Avec un NE555 bipolaire sous 5 V, même sans R7 l'attaque dure 0,0108 s : la sortie ne "
       "monte pas assez haut et D1 prend le reste, alors Attack min = 0,003 s est hors "
       "d'atteinte. Monte Vcc ou vise une attaque plus lente !"},
      {"4.5", "0.01",
       "Avec un NE555 bipolaire sous 4,5 V, même sans R7 l'attaque dure 0,0252 s : la sortie ne "
       "monte pas assez haut et D1 prend le reste, alors Attack min = 0,01 s est hors "
       "d'atteinte. Monte Vcc ou vise une attaque plus lente !"},
  };
  for (const Case &c : cases) {
    TableForm dialog = main_dialog_with_worked_example();
    for (const auto &[control, text] : {std::pair{IDC_VCC, c.vcc},
                                        {IDC_SUSTAIN_MIN, "1.5"},
                                        {IDC_SUSTAIN_MAX, "2.5"},
                                        {IDC_ATTACK_MIN, c.attack_min}}) {
      dialog.type(control, text);
    }
    EngineState low;
    generate_values(low, dialog);
    RobustRequest request;
    request.tolerances = judged_with("ne555", 1000);
    auto result = robust_design(low.sheet, true, kTemplateRatings, request);
    ASSERT_TRUE(std::holds_alternative<Refusal>(result)) << c.vcc;
    EXPECT_EQ(std::get<Refusal>(result).message, c.message);
    // The formulas' 555 has no such trouble.
    request.tolerances.timer = nullptr;
    EXPECT_TRUE(std::holds_alternative<RobustDesign>(
        robust_design(low.sheet, true, kTemplateRatings, request)))
        << c.vcc;
  }
}

} // namespace
