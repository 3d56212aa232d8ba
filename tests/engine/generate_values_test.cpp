/*
 * Drives generate_values over a main dialog preloaded with a worked example and checks, through
 * the TableForm's event log, the order of its field writes and messages. The pass runs three
 * groups in turn: one writes controls 88 and 89, one writes 87 and 86, and one writes 1354, 1345,
 * 82 and 81. A failing first or second group shows its message in place of its writes and the pass
 * goes on, while a failing third group ends the pass. values_generated becomes 1 only when every
 * group succeeds, and a failing first group's figures are still stored in state.sheet.
 */
#include "engine/generate_values.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/engine/table_form.h"

namespace {

using Events = std::vector<std::string>;

const std::string kSuccess = message("Voilà vos valeurs jeune samourai !", "Enjoy this release !");
const std::string kReleaseFailed = message("Les valeurs sont négatives", "Probleme Release Time");
const std::string kAttackFailed = message("Les valeurs sont négatives", "Probleme Attack Time");
const std::string kCahierDesChargesFailed =
    message("Les valeurs sont négatives", "Erreur dans le cahier des charges");

class GenerateValues : public testing::Test {
protected:
  // Each test starts the flag at 0, so an expected 1 shows that the pass itself set it.
  void SetUp() override { state.values_generated = 0; }
  void generate() { generate_values(state, dialog); }

  EngineState state;
  TableForm dialog = main_dialog_with_worked_example();
};

TEST_F(GenerateValues, WorkedExample) {
  generate();
  // Written texts are the sheet's values rounded to whole ohms: r7 9102.39 shows as 9102 and
  // r6_max 36409.57 as 36410. In these expectations r6_max is four times r7 and r8_max is 1.5
  // times r9.
  EXPECT_EQ(dialog.events, (Events{
                               field(88, "6000"),
                               field(89, "4000"),
                               field(87, "9102"),
                               field(86, "36410"),
                               field(1354, "4987"),
                               field(1345, "3520"),
                               field(82, "1606"),
                               field(81, "5668"),
                               kSuccess,
                           }));
  EXPECT_EQ(state.values_generated, 1);

  const DesignSheet &s = state.sheet;
  EXPECT_EQ(s.r9, 4000);
  EXPECT_EQ(s.r8_max, 5999.999999999999); // 0.5 / 5C - 0.2 / 5C, with C the double nearest 1e-5
  EXPECT_NEAR(s.r7, 9102.392255, 1e-6);
  EXPECT_NEAR(s.r6_max, 36409.569021, 1e-6);
  EXPECT_EQ(s.r4_min, 3520);
  EXPECT_NEAR(s.r4_max, 4986.666667, 1e-6);
  EXPECT_EQ(s.r3_at_r4_min, 6480);
  EXPECT_NEAR(s.r3_at_r4_max, 5013.333333, 1e-6);
  EXPECT_NEAR(s.rth_at_r4_min, 2393.6, 1e-9);
  EXPECT_NEAR(s.rth_at_r4_max, 2726.0444, 1e-4);
  EXPECT_EQ(s.rth_low, s.rth_at_r4_min);
  EXPECT_EQ(s.rth_high, s.rth_at_r4_max);
  // The expected values satisfy r2 + rth_low = 1606.4 + 2393.6 = 4000 and r1_max + r2 + rth_high =
  // 5667.56 + 1606.4 + 2726.04 = 10000.
  EXPECT_NEAR(s.r2, 1606.4, 1e-9);
  EXPECT_NEAR(s.r1_max, 5667.5556, 1e-4);
}

TEST_F(GenerateValues, NegativeDecayResistorIsWrittenAndStillSucceeds) {
  // Typing 100m into control 3557 moves r2 down by 2000 to -393.6 and r1_max up by the same 2000,
  // so their sum with rth_high stays 10000. A negative r2 is not treated as a failure.
  dialog.type(3557, "100m");
  generate();
  EXPECT_NEAR(state.sheet.r2, -393.6, 1e-9);
  EXPECT_EQ(dialog.text(82), "-393");
  EXPECT_EQ(dialog.text(81), "7668");
  EXPECT_EQ(dialog.events.back(), kSuccess);
  EXPECT_EQ(state.values_generated, 1);
}

TEST_F(GenerateValues, ReleaseGroupFailsWhenItsTimesAreEqual) {
  dialog.type(88, "old 88");
  dialog.type(89, "old 89");
  dialog.type(3669, "500m");
  generate();
  EXPECT_EQ(dialog.events, (Events{
                               kReleaseFailed,
                               field(87, "9102"),
                               field(86, "36410"),
                               field(1354, "4987"),
                               field(1345, "3520"),
                               field(82, "1606"),
                               field(81, "5668"),
                           }));
  EXPECT_EQ(dialog.text(88), "old 88");
  EXPECT_EQ(dialog.text(89), "old 89");
  EXPECT_EQ(state.sheet.r8_max, 0); // stored all the same
  EXPECT_EQ(state.sheet.r9, 10000);
  EXPECT_EQ(state.values_generated, 0);
}

TEST_F(GenerateValues, ReleaseGroupFailsOnAZeroFixedResistor) {
  dialog.type(3669, "0");
  generate();
  // A zero r9 also fails the group, and its message comes first because this group runs before any
  // other write.
  EXPECT_EQ(dialog.events.front(), kReleaseFailed);
  // In the three cases with a failing or passing first group, r8_max + r9 is 10000: 6000 + 4000, 0
  // + 10000 and 10000 + 0.
  EXPECT_EQ(state.sheet.r9, 0);
  EXPECT_EQ(state.sheet.r8_max, 10000);
  EXPECT_NE(dialog.events.back(), kSuccess);
}

TEST_F(GenerateValues, AttackGroupFailsWithoutWritingEither) {
  dialog.type(2650, "100m");
  generate();
  // Only the middle group fails: the first group's writes come before its message and the third
  // group's writes come after it, yet the flag stays 0.
  EXPECT_EQ(dialog.events, (Events{
                               field(88, "6000"),
                               field(89, "4000"),
                               kAttackFailed,
                               field(1354, "4987"),
                               field(1345, "3520"),
                               field(82, "1606"),
                               field(81, "5668"),
                           }));
  EXPECT_EQ(state.values_generated, 0);
}

TEST_F(GenerateValues, GroupTestsJudgeTheUnroundedValues) {
  // R9 = 5e-324 s / (5 x 1e10 F) is positive in the extended format but
  // rounds to a zero double: the group still succeeds.
  dialog.type(49245, "10000M");
  dialog.type(3669, "5" + std::string(36, 'n'));
  generate();
  EXPECT_EQ(state.sheet.r9, 0);
  // The writes show the rounded zero double, while the group's test, made on the unrounded value,
  // still passes.
  EXPECT_EQ(dialog.events.at(0), field(88, "0"));
  EXPECT_EQ(dialog.events.at(1), field(89, "0"));
  EXPECT_EQ(dialog.events.back(), kSuccess);
}

TEST_F(GenerateValues, UnusableSustainEndsThePass) {
  const std::vector<std::pair<int, std::string>> faults = {
      {293, "0.7"}, // sustain_min equal to vd
      {298, "0.7"}, // sustain_max equal to vd
      {204, "0"},
      {204, "15-"},
  };
  // Each fault gets a fresh state and form so that no earlier fault's stored values or texts reach
  // the next run.
  for (const auto &[control, text] : faults) {
    EngineState fresh;
    fresh.values_generated = 0;
    TableForm form = main_dialog_with_worked_example();
    form.type(control, text);
    generate_values(fresh, form);
    EXPECT_EQ(form.events, (Events{
                               field(88, "6000"),
                               field(89, "4000"),
                               field(87, "9102"),
                               field(86, "36410"),
                               kCahierDesChargesFailed,
                           }))
        << control << "=" << text;
    EXPECT_EQ(fresh.values_generated, 0);
    EXPECT_EQ(fresh.sheet.rth_low, 0); // the Thevenin step was not made
  }
}

TEST_F(GenerateValues, AllThreeGroupsFailInOrder) {
  dialog.type(3669, "500m");
  dialog.type(2650, "100m");
  dialog.type(204, "0");
  generate();
  EXPECT_EQ(dialog.events, (Events{kReleaseFailed, kAttackFailed, kCahierDesChargesFailed}));
}

TEST_F(GenerateValues, ReversedSustainLevelsStillOrderTheThevenin) {
  // Comma decimals read as points, so the two sustain levels become 7.5 and 5.5, the reverse of
  // the worked example's order.
  dialog.type(293, "7,5");
  dialog.type(298, "5,5");
  generate();
  // The two R4 ends land in the opposite fields from the worked example, while rth_low is still
  // the smaller Thevenin value.
  EXPECT_EQ(dialog.text(1354), "3520");
  EXPECT_EQ(dialog.text(1345), "4987");
  EXPECT_NEAR(state.sheet.rth_low, 2393.6, 1e-9);
  EXPECT_NEAR(state.sheet.rth_high, 2726.0444, 1e-4);
  EXPECT_EQ(state.sheet.rth_low, state.sheet.rth_at_r4_max); // swapped
  EXPECT_EQ(dialog.events.back(), kSuccess);
}

TEST_F(GenerateValues, ResistancesBeyondThirtyTwoBitsAreWrittenInFull) {
  // Scaling C from about 1e-5 down to 1e-12 multiplies 6000 and 4000 by 1e7. Both results exceed
  // 2^32 and are still written with every digit.
  dialog.type(49245, "0.000000000001"); // 1e-12
  generate();
  EXPECT_EQ(dialog.text(88), "60000000000");
  EXPECT_EQ(dialog.text(89), "40000000000");
  EXPECT_EQ(dialog.events.back(), kSuccess); // the release group succeeded
}

TEST_F(GenerateValues, FailedReadingComputesNothing) {
  dialog.type(45149, "FixMe!");
  state.sheet.r9 = 123;
  generate();
  EXPECT_EQ(dialog.events,
            (Events{message("Fixe R3+R4 ! Idiot !", "Probleme ?"),
                    message("Corrigez toutes les erreurs avant de continuer", "Probleme ?")}));
  EXPECT_EQ(state.sheet.r9, 0); // the reading itself stored the empty output
  EXPECT_EQ(state.values_generated, 0);
}

TEST_F(GenerateValues, SuccessLeavesTheFlagSetWhenAlreadySet) {
  state.values_generated = 1;
  generate();
  EXPECT_EQ(state.values_generated, 1);
}

} // namespace
