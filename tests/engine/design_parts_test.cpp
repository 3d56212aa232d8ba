// The parts of a generated design, and what they really give against the
// cahier des charges.

#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "engine/build_ranges.h"
#include "engine/design_parts.h"
#include "engine/formulas.h"
#include "engine/generate_values.h"
#include "resources/resource_ids.h"
#include "tests/engine/random_sheets.h"
#include "tests/engine/table_form.h"
#include "tests/engine/worked_example_parts.h"

namespace {

TEST(DesignParts, WorkedExampleInE24) {
  const DesignParts parts = parts_of(generated_worked_example());
  struct Chosen {
    std::string_view name;
    double chosen;
  };
  // Fixed resistors round down; each parallel resistor makes up for it.
  const Chosen fixed[] = {{"r2", 1600}, {"r7", 9100}, {"r9", 3900}};
  const Chosen pots[] = {{"r1", 15000}, {"r6", 150000}, {"r8", 16000}};
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(parts.fixed[i].name, fixed[i].name);
    EXPECT_EQ(parts.fixed[i].chosen, fixed[i].chosen) << fixed[i].name;
    EXPECT_EQ(parts.pots[i].name, pots[i].name);
    EXPECT_EQ(parts.pots[i].chosen, pots[i].chosen) << pots[i].name;
    EXPECT_GE(parts.pots[i].chosen, parts.pots[i].needed) << pots[i].name;
    EXPECT_TRUE(parts.pots[i].reaches);
  }
  // R9 rounds down to 3.9 kΩ, so the release needs 16 kΩ beside its 10k pot,
  // not the exact 15 kΩ: 6154 Ω, and the release still reaches 0.5 s.
  const PotPart &r8 = parts.pots[2];
  EXPECT_NEAR(r8.parallel, 15000, 1e-6);
  EXPECT_NEAR(r8.needed, 15641.03, 0.01);
  EXPECT_NEAR(r8.effective_max, 6153.85, 0.01);
  const StageReport &release = parts.stages[static_cast<int>(Stage::release)];
  EXPECT_NEAR(release.achieved.max, 0.50269, 1e-5);
  EXPECT_NEAR(release.achieved.min, 0.195, 1e-12);
  for (const StageReport &stage : parts.stages) {
    EXPECT_TRUE(stage.covers) << static_cast<int>(stage.stage);
  }
}

// `needed` is the resistor with which a stage just reaches its maximum, on
// the very divider the achieved range uses: with it in place of the chosen
// part, each stage ends exactly at its requirement. The sheet here is as
// "Niveau 2 !" leaves it, the marks read back rounded from their fields
// (R4 Max 4987 Ω) while the divider stored by the generation is the exact one.
TEST(DesignParts, TheNeededResistorReachesTheMaximumOnTheDividerTheRangeUses) {
  EngineState state = generated_worked_example();
  state.sheet.r4_max = 4987;
  state.sheet.r4_min = 3520;
  ASSERT_NE(state.sheet.rth_high,
            static_cast<double>(divider_resistance(exact_build(state.sheet),
                                                   state.sheet.r4_max / state.sheet.r3r4)));
  const DesignParts parts = parts_of(state);
  for (std::size_t i = 0; i < parts.pots.size(); ++i) {
    const PotPart &pot = parts.pots[i];
    BuildValues exact = parts.build;
    const double pair = static_cast<double>(in_parallel(pot.pot, pot.needed));
    (i == 0 ? exact.r1_effective : i == 1 ? exact.r6_effective : exact.r8_effective) = pair;
    const Range reached = build_ranges(exact)[pot.stage];
    const double required = required_range(state.sheet, pot.stage).max;
    EXPECT_NEAR(reached.max, required, 1e-12 * required) << pot.name;
  }
}

TEST(DesignParts, UsesTheRatingsGiven) {
  const EngineState state = generated_worked_example();
  const auto parts =
      std::get<DesignParts>(design_parts(state.sheet, true, {20000, 50000, 10000}, Series::e24));
  EXPECT_EQ(parts.pots[0].pot, 20000);
  EXPECT_NEAR(parts.pots[0].parallel, 5667.56 * 20000 / (20000 - 5667.56), 0.1);
  PotSheet read{};
  read.pot_r6 = 100000;
  const PotRatings ratings = pot_ratings_for_parts(read, kTemplateRatings);
  EXPECT_EQ(ratings.r1, 10000);
  EXPECT_EQ(ratings.r6, 100000);
  EXPECT_EQ(ratings.r8, 10000);
}

TEST(DesignParts, AStageThatNoPartCanStretchDoesNotCover) {
  EngineState state = generated_worked_example();
  // A 6050 Ω pot for an R8 Max of 6000 Ω: 7.26 MΩ in parallel would do, but
  // with R9 rounded down to 3.9 kΩ the release needs 6100 Ω, more than the
  // pot alone.
  const auto parts =
      std::get<DesignParts>(design_parts(state.sheet, true, {10000, 50000, 6050}, Series::e24));
  EXPECT_FALSE(parts.pots[2].reaches);
  EXPECT_EQ(parts.pots[2].chosen, 10e6);
  EXPECT_FALSE(parts.stages[static_cast<int>(Stage::release)].covers);
}

TEST(DesignParts, RefusesSheetsThatGiveNoParts) {
  struct RefusalCase {
    const char *why;
    double DesignSheet::*field;
    double value;
    PotRatings ratings;
    std::string message;
  };
  const RefusalCase refusals[] = {
      {"negative R2", &DesignSheet::r2, -393.6, kTemplateRatings,
       "R2 vaut \u2212393,6 \u03a9 : une résistance nulle ou négative, ça ne s'achète pas !"},
      {"R9 too large", &DesignSheet::r9, 4e10, kTemplateRatings,
       "R9 vaut 40 G\u03a9 : les séries normalisées vont de 1 \u03a9 à 10 M\u03a9, pas plus !"},
      {"pot too weak",
       &DesignSheet::r7,
       9102,
       {10000, 30000, 10000},
       "Le potard R6 doit être plus puissant que la résistance maximum"},
      {"no capacitor", &DesignSheet::c, 0, kTemplateRatings,
       "Le condensateur vaut 0 F : sans vrai condensateur, pas de temps et pas de pièces !"},
      {"R4 beyond the pot", &DesignSheet::r4_max, 12000, kTemplateRatings,
       "R4 Max vaut 12 k\u03a9 : ce n'est pas une position du potard R3+R4 (0 à 10 k\u03a9) !"},
  };
  for (const RefusalCase &refusal : refusals) {
    EngineState state = generated_worked_example();
    state.sheet.*refusal.field = refusal.value;
    const auto parts = design_parts(state.sheet, true, refusal.ratings, Series::e24);
    ASSERT_TRUE(std::holds_alternative<Refusal>(parts)) << refusal.why;
    EXPECT_EQ(std::get<Refusal>(parts).message, refusal.message) << refusal.why;
  }
  const auto before = design_parts(EngineState{}.sheet, false, kTemplateRatings, Series::e24);
  ASSERT_TRUE(std::holds_alternative<Refusal>(before));
  EXPECT_NE(std::get<Refusal>(before).message.find("Générer !!!"), std::string::npos);
}

// A cahier des charges whose requirements conflict gives a resistor that is
// no part: the refusal says which requirements, and what to change.
TEST(DesignParts, SaysWhichRequirementsMakeAResistorNegative) {
  struct ConflictCase {
    int control;
    const char *typed;
    std::string message;
  };
  const ConflictCase cases[] = {
      // "4k7" reads as 40007 Ω, as the fields read it.
      {IDC_R3R4, "4k7",
       "R2 vaut −4,923 kΩ : une résistance nulle ou négative, ça ne s'achète pas ! Decay min "
       "(0,2 s) est trop court pour ce diviseur : sa résistance de Thévenin seule (8,923 kΩ à R4 "
       "Min) donne déjà 0,446 s. Allonge Decay min, ou prends un potard R3+R4 et un R5 plus "
       "petits."},
      {IDC_ATTACK_MAX, "50m",
       "R6 Max vaut −4,551 kΩ : une résistance nulle ou négative, ça ne s'achète pas ! Attack max "
       "(0,05 s) n'est pas plus long qu'Attack min (0,1 s) : le potard R6 n'aurait rien à "
       "ajouter. Allonge Attack max."},
      {IDC_RELEASE_MAX, "100m",
       "R8 Max vaut −2 kΩ : une résistance nulle ou négative, ça ne s'achète pas ! Release max "
       "(0,1 s) n'est pas plus long que Release min (0,2 s) : le potard R8 n'aurait rien à "
       "ajouter. Allonge Release max."},
      {IDC_DECAY_MAX, "100m",
       "R1 Max vaut −2,332 kΩ : une résistance nulle ou négative, ça ne s'achète pas ! Decay max "
       "(0,1 s) est trop court : R2 et le diviseur à R4 Max donnent déjà 0,217 s. Allonge Decay "
       "max."},
  };
  for (const ConflictCase &c : cases) {
    TableForm dialog = main_dialog_with_worked_example();
    dialog.type(c.control, c.typed);
    EngineState state;
    generate_values(state, dialog);
    const auto parts = design_parts(state.sheet, true, kTemplateRatings, Series::e24);
    ASSERT_TRUE(std::holds_alternative<Refusal>(parts)) << c.typed;
    EXPECT_EQ(std::get<Refusal>(parts).message, c.message) << c.typed;
  }
}

// Sheets of every kind, whether or not a decay can reach their sustain.
constexpr SheetDraw kAnySheet{
    .vcc = {5, 16},
    .vd = {0, 1},
    .r3r4 = {1e3, 1e5},
    .r5_share = {0.01, 1},
    .sustain_ceiling = [](double) { return HUGE_VAL; },
    .least_window = -HUGE_VAL,
    .sustain_floor = 0.01,
    .attack = {0.001, 1},
    .decay = {0.001, 1},
    .release = {0.001, 1},
    .c = {1e-7, 1e-4},
    .attack_ratio = {1.01, 10},
    .decay_ratio = {1.5, 10},
    .release_ratio = {1.01, 10},
};

// The forward formulas turn the generation around: with the exact
// resistances a generation writes, they give back the cahier des charges.
TEST(BuildRanges, ExactPartsGiveBackTheCahierDesCharges) {
  std::mt19937_64 random(555);
  for (int sheet_number = 0; sheet_number < 2000; ++sheet_number) {
    const SoundFigures figures = draw_figures(random, kAnySheet).value();
    const double vcc = figures.vcc;
    const GeneratedSheet generated = generate_sheet(figures);
    const EngineState &state = generated.state;
    ASSERT_EQ(state.values_generated, 1)
        << "sheet " << sheet_number << ": " << generated.last_event;

    const BuildRanges ranges = build_ranges(exact_build(state.sheet));
    for (const StageName &name : kStageNames) {
      const Range required = required_range(state.sheet, name.stage);
      EXPECT_NEAR(ranges[name.stage].min, required.min, 1e-9 * required.min)
          << name.name << " sheet " << sheet_number;
      EXPECT_NEAR(ranges[name.stage].max, required.max, 1e-9 * required.max)
          << name.name << " sheet " << sheet_number;
      // A sustain at or above the 555's threshold is out of any decay's reach.
      const bool reachable = name.stage != Stage::sustain || required.max < 2 * vcc / 3;
      EXPECT_EQ(covers(ranges, name.stage, required), reachable)
          << name.name << " " << sheet_number;
    }
  }
}

} // namespace
