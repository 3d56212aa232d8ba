/*
 * Drives compute_parallel_resistors over the level-2 dialog. It reads three pot ratings, one
 * 100-byte read each, and for each pot computes the resistor that, in parallel with the pot, gives
 * the sheet's maximum. A missing rating is reported and the earlier rating kept, and a rating not
 * above its maximum is refused. The three parallel values are stored and written, followed by the
 * closing message, only when every check passes; otherwise a summary ends the list. A failed
 * buffer allocation gives one message and reads nothing.
 */
#include "engine/parallel_resistors.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/text_buffer.h"
#include "tests/engine/table_form.h"

namespace {

using Events = std::vector<std::string>;

const std::string kVictory = message("Vos valeurs jeune padawan", "Victoire");
const std::string kSummary = message("Rêgles les problèmes on verra après...", "Echec...");

std::string missing(const char *pot) {
  return message(std::string("Merci d'entrer une valeur pour ") + pot, "Stupide !");
}
std::string too_weak(const char *pot) {
  return message(std::string("Le potard ") + pot +
                     " doit être plus puissant que la resistance maximum",
                 "Stupide !");
}

class ParallelResistors : public testing::Test {
protected:
  // The sheet maxima are set here as the pass's inputs. The dialog's template ratings are 10000,
  // 50000 and 10000.
  void SetUp() override {
    state.sheet.r1_max = 5000;
    state.sheet.r6_max = 20000;
    state.sheet.r8_max = 4700;
  }
  void compute() { compute_parallel_resistors(state, dialog); }

  EngineState state;
  TableForm dialog = level2_dialog_at_start();
};

TEST_F(ParallelResistors, TemplateRatings) {
  compute();
  // Each parallel value is pot × max / (pot − max): 10000 × 5000 / 5000 = 10000, 50000 × 20000 /
  // 30000 ≈ 33333, and 10000 × 4700 / 5300 ≈ 8868.
  EXPECT_EQ(dialog.events,
            (Events{field(2209, "10000"), field(2214, "33333"), field(2216, "8868"), kVictory}));
  const PotSheet &p = state.pots;
  EXPECT_EQ(p.pot_r1, 10000);
  EXPECT_EQ(p.pot_r6, 50000);
  EXPECT_EQ(p.pot_r8, 10000);
  EXPECT_EQ(p.par_r1, 10000);
  EXPECT_DOUBLE_EQ(p.par_r6, 100000.0 / 3);
  EXPECT_DOUBLE_EQ(p.par_r8, 4700.0 * 10000 / 5300);
  EXPECT_EQ(dialog.read_sizes, std::vector<int>(3, 100));
}

TEST_F(ParallelResistors, ZeroMaximumGivesZero) {
  state.sheet.r1_max = 0;
  compute();
  EXPECT_EQ(dialog.events.front(), field(2209, "0"));
  EXPECT_EQ(state.pots.par_r1, 0);
}

TEST_F(ParallelResistors, RatingEqualToItsMaximumFails) {
  // With the pot equal to its maximum the denominator is zero, so the rating is refused, the field
  // keeps its earlier text and par_r6 stays 0.
  state.sheet.r6_max = 50000;
  dialog.type(2214, "earlier");
  compute();
  EXPECT_EQ(dialog.events, (Events{too_weak("R6"), kSummary}));
  EXPECT_EQ(dialog.text(2214), "earlier");
  EXPECT_EQ(state.pots.par_r6, 0);
}

TEST_F(ParallelResistors, FirstPassWithEverythingEmpty) {
  for (const int control : {49329, 49334, 49336}) {
    dialog.type(control, "");
  }
  compute();
  // Missing reports come in the order R1, R6, R8, while the rating checks run in reverse. The
  // empty ratings leave the fresh zeros, which fail every check.
  EXPECT_EQ(dialog.events, (Events{missing("R1"), missing("R6"), missing("R8"), too_weak("R8"),
                                   too_weak("R6"), too_weak("R1"), kSummary}));
}

TEST_F(ParallelResistors, EmptiedFieldChecksTheRatingItKept) {
  compute();
  dialog.events.clear();
  dialog.type(49334, "");
  compute();
  EXPECT_EQ(dialog.events, (Events{missing("R6"), kSummary})); // 50k kept: strong enough
  EXPECT_EQ(dialog.text(2214), "33333");

  dialog.events.clear();
  state.sheet.r6_max = 60000;
  compute();
  EXPECT_EQ(dialog.events, (Events{missing("R6"), too_weak("R6"), kSummary}));
}

TEST_F(ParallelResistors, FailedPassKeepsRatingsItRead) {
  dialog.type(49329, "4k7");
  dialog.type(49336, "1k");
  compute();
  // 4k7 reads as 40007, above R1's 5000, but the 1000 rating fails R8. The ratings read are kept,
  // yet no parallel value is stored once any check fails.
  EXPECT_EQ(dialog.events, (Events{too_weak("R8"), kSummary}));
  EXPECT_EQ(state.pots.pot_r1, 40007);
  EXPECT_EQ(state.pots.pot_r8, 1000);
  EXPECT_EQ(state.pots.par_r1, 0);
}

TEST_F(ParallelResistors, UsesTheMaximaAsTheSheetHoldsThemNow) {
  compute();
  state.sheet.r1_max = 2500;
  dialog.events.clear();
  compute();
  // 10000 × 2500 / 7500 = 3333.3, shown as 3333.
  EXPECT_EQ(dialog.events.front(), field(2209, "3333"));
}

TEST_F(ParallelResistors, AnInfiniteRatingIsShownAsNotANumber) {
  dialog.type(49329, "1" + std::string(60, 'M')); // 1e360: infinite once stored
  compute();
  EXPECT_TRUE(std::isinf(state.pots.pot_r1));
  // An infinite rating makes inf / inf, which is written as nan.
  EXPECT_EQ(dialog.events.front(), field(2209, "nan"));
}

TEST_F(ParallelResistors, FailsCleanlyWithoutMemoryForItsBuffer) {
  void *(*const saved)(std::size_t) = text_buffer_allocate;
  text_buffer_allocate = [](std::size_t) -> void * { return nullptr; };
  compute();
  text_buffer_allocate = saved;
  EXPECT_EQ(dialog.events,
            (Events{message("Plus assez de mémoire pour lire tes valeurs... Ferme quelques "
                            "programmes et réessaie !",
                            "Probleme ?")}));
  EXPECT_EQ(state.pots.pot_r1, 0);
}

} // namespace
