/*
 * Tests verify_values, which reads the eight resistor values typed into the dialog and judges each
 * against the value worked out from the cahier des charges, speaking only through message boxes
 * that TableForm records as events. The fixture starts from the worked example with its correct
 * results typed in and the generated flag cleared. Each case retypes one or more fields and
 * compares the whole event list, so both which checks fail and the order they speak in are pinned.
 */
#include "engine/verify_values.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/generate_values.h"
#include "tests/engine/table_form.h"

namespace {

using Events = std::vector<std::string>;

// The closing verdicts: kPass alone means every check held, while kFail comes after the individual
// failure messages.
const std::string kPass = message("Rien d'incohérent n'a été détécté",
                                  "You want a pro release ? Ostrid made it for you...");
const std::string kFail =
    message("Tu as quelques erreurs à revoir jeune padawan !", "PRO RELEASE !");

// Takes the resistor as the message names it, for example "R4 Min", so expected lists read in
// check order.
std::string wrong(const std::string &resistor) {
  return message("Mauvais calcul pour " + resistor + "...", "Echec !");
}
std::string implausible(const std::string &text) { return message(text, "Echec..."); }

const std::string kAttackNegative = message("Les valeurs sont négatives", "Probleme Attack Time");
const std::string kVccNegative = implausible("Vcc est négatif...");
const std::string kVccTooSmall = implausible("Vcc est trop petit pour générer le sustain level...");
const std::string kDiodeTooBig =
    implausible("C'est pas avec une diode pareille que tu va faire marcher le montage !");
const std::string kDiodeNegative = implausible("Depuis quand une diode à une tension négative ?");
const std::string kSustainIncoherent = implausible("Incohérence dans les valeurs de sustain level");

// The worked example with the student's eight values typed in, after an edit
// has cleared the flag.
class VerifyValues : public testing::Test {
protected:
  void SetUp() override {
    // The eight values are the worked example's correct results; clearing values_generated stands
    // for the edit that lets verification run.
    type_results(dialog, "5668", "1606", "3520", "4987", "36410", "9102", "6000", "4000");
    state.values_generated = 0;
  }
  static void type_results(TableForm &form, const char *r1_max, const char *r2, const char *r4_min,
                           const char *r4_max, const char *r6_max, const char *r7,
                           const char *r8_max, const char *r9) {
    form.type(81, r1_max);
    form.type(82, r2);
    form.type(1345, r4_min);
    form.type(1354, r4_max);
    form.type(86, r6_max);
    form.type(87, r7);
    form.type(88, r8_max);
    form.type(89, r9);
  }
  Events verify_with(int control, const std::string &text) {
    // Each call judges a copy of the fixture's dialog with one field retyped, against a fresh
    // state, so cases run in a loop never see each other's edits or a sheet left by an earlier
    // verification.
    EngineState fresh;
    fresh.values_generated = 0;
    TableForm form = dialog;
    form.type(control, text);
    verify_values(fresh, form);
    return form.events;
  }

  EngineState state;
  TableForm dialog = main_dialog_with_worked_example();
};

TEST_F(VerifyValues, RefusesRightAfterStartOrGeneration) {
  const std::string refusal = message(
      "Tu viens de générer patate ! Et c'est pas cette PRO RELEASE qui fabriquera de fausses "
      "valeurs...\nEntre donc tes résultats que je puisse te dire qu'il ne sont pas bon...",
      "You fool...");
  // The default state refuses; the empty read_sizes below shows the refusal comes before any field
  // is read.
  EngineState at_start;
  TableForm empty = main_dialog_at_start();
  for (const int control : {204, 49245, 45149}) {
    empty.type(control, "");
  }
  verify_values(at_start, empty);
  EXPECT_EQ(empty.events, (Events{refusal}));
  EXPECT_TRUE(empty.read_sizes.empty());

  generate_values(state, dialog);
  dialog.events.clear();
  verify_values(state, dialog);
  EXPECT_EQ(dialog.events, (Events{refusal}));
  // Verification leaves the flag where generation put it, here 1.
  EXPECT_EQ(state.values_generated, 1);
}

TEST_F(VerifyValues, WorkedExamplePassesWithoutAnyGeneration) {
  verify_values(state, dialog);
  EXPECT_EQ(dialog.events, (Events{kPass}));
  EXPECT_EQ(state.values_generated, 0);
  EXPECT_NEAR(state.sheet.rth_low, 2393.6, 1e-9);
  EXPECT_NEAR(state.sheet.rth_high, 2726.0755, 1e-4); // from the typed R4 Max, 4987
  // The sheet's R3 also follows the typed R4 Max: 10k typed for R3+R4 minus 4987 gives 5013.
  EXPECT_EQ(state.sheet.r3_at_r4_max, 5013);
}

TEST_F(VerifyValues, ReadsTheGeneratedValuesBackAfterAnEdit) {
  generate_values(state, dialog);
  // Clearing the flag by hand stands for an edit; the generated values, read back as text, must
  // still pass.
  state.values_generated = 0;
  dialog.events.clear();
  verify_values(state, dialog);
  EXPECT_EQ(dialog.events, (Events{kPass}));
}

struct ToleranceCase {
  int control;
  std::string text;
  std::vector<std::string> events;
};

// Each case retypes one field just inside or just outside its tolerance. The pairs show a band of
// about 1000 on either side of R9's 4000 and R8 Max's 6000, and 75 on either side of R4 Min's
// 3520. A wrong R9 also fails R8, because R8 Max is judged against 10000 minus the typed R9.
TEST_F(VerifyValues, EachResistorWithinItsTolerance) {
  // The expected values come out of the extended format a hair off the
  // decimal: R9 3999.9999999999999, R8 Max 5999.9999999999992, R4 Min
  // 3520.00000000000003. A typed value exactly at a decimal end can fail.
  const ToleranceCase cases[] = {
      {89, "4999,9", {kPass}},
      {89, "5000", {wrong("R9"), wrong("R8"), kFail}}, // R8 Max is then judged against 5000
      {89, "3000", {kPass}},
      {89, "2999,9", {wrong("R9"), wrong("R8"), kFail}}, // R8 Max then expected 7000.1
      {88, "6999,9", {kPass}},
      {88, "7000", {wrong("R8"), kFail}},
      {88, "5000", {kPass}},
      {88, "4999,9", {wrong("R8"), kFail}},
      {87, "8102,4", {kPass}},
      {87, "8102,3", {wrong("R7"), kFail}},
      {86, "37409,9", {kPass}},
      {86, "37410", {wrong("R6"), kFail}},
      {1345, "3444", {wrong("R4 Min"), kFail}}, // 76 below 3520
      {1345, "3596", {wrong("R4 Min"), kFail}}, // 76 above
      {1345, "3446", {kPass}},
      {1345, "3594", {kPass}},
      {1345, "3445", {wrong("R4 Min"), kFail}}, // below 3520.00000000000003 - 75
      {1345, "3595", {kPass}},
      {1354, "4911", {wrong("R4 Max"), kFail}}, // expected 4986.67
      {1354, "4912", {kPass}},
      {1354, "5061", {kPass}},
      {1354, "5062", {wrong("R4 Max"), kFail}},
      {82, "1806,3", {kPass}}, // expected 1606.4
      {82, "1806,4", {wrong("R2"), kFail}},
      {82, "1406,4", {kPass}},
      {81, "5367,9", {wrong("R1"), kFail}}, // expected 5667.92
      {81, "5368", {kPass}},
      {81, "5967,9", {kPass}},
      {81, "5968", {wrong("R1"), kFail}},
  };
  for (const ToleranceCase &c : cases) {
    // The streamed control and text name the failing case in the test output.
    EXPECT_EQ(verify_with(c.control, c.text), c.events) << c.control << " = " << c.text;
  }
}

TEST_F(VerifyValues, DependentResistorsAreJudgedWithTheTypedOnes) {
  // R9 typed as 2500 is wrong, but then R8 Max 7500 is right: 10000 - 2500.
  dialog.type(89, "2500");
  dialog.type(88, "7500");
  verify_values(state, dialog);
  EXPECT_EQ(dialog.events, (Events{wrong("R9"), kFail}));
}

// A trailing minus types a negative value. One negative attack resistor only fails its tolerance,
// and R6 fails too when R7 is the negative one; the sign message needs both negative.
TEST_F(VerifyValues, AttackSignCheckNeedsBothNegative) {
  EXPECT_EQ(verify_with(87, "100-"), (Events{wrong("R7"), wrong("R6"), kFail}));
  EXPECT_EQ(verify_with(86, "100-"), (Events{wrong("R6"), kFail}));
  TableForm form = dialog;
  form.type(87, "100-");
  form.type(86, "100-");
  verify_values(state, form);
  EXPECT_EQ(form.events, (Events{wrong("R7"), wrong("R6"), kAttackNegative, kFail}));
}

struct PlausibilityCase {
  int control;
  std::string text;
  std::vector<std::string> events;
};

TEST_F(VerifyValues, PlausibilityOfTheCahierDesCharges) {
  const PlausibilityCase cases[] = {
      {298, "15", {}}, // a sustain level equal to Vcc
      {298, "15,001", {kVccTooSmall}},
      {293, "16", {kVccTooSmall, kSustainIncoherent}},
      {141, "15", {}}, // Vd equal to Vcc
      {141, "15,001", {kDiodeTooBig}},
      {141, "0", {}},
      {141, "1-", {kDiodeNegative}},
      {293, "7,5", {}}, // equal levels
      {293, "7,6", {kSustainIncoherent}},
      {293, "1-", {kSustainIncoherent}},
  };
  for (const PlausibilityCase &c : cases) {
    const Events events = verify_with(c.control, c.text);
    std::vector<std::string> plausibility;
    // Only the plausibility messages carry the caption "Echec...", so filtering on it drops the
    // tolerance failures that a changed supply or level also causes.
    for (const std::string &event : events) {
      if (event.find("Echec...") != std::string::npos) {
        plausibility.push_back(event);
      }
    }
    EXPECT_EQ(plausibility, c.events) << c.control << " = " << c.text;
  }
}

TEST_F(VerifyValues, ZeroOrNegativeSupply) {
  // The reading accepts 0 V; the expected R4 values divide by it and become
  // infinite, so every typed R4 fails; the supply checks themselves pass.
  EXPECT_EQ(verify_with(204, "0"),
            (Events{kVccTooSmall, kDiodeTooBig, wrong("R4 Min"), wrong("R4 Max"), kFail}));
  const Events negative = verify_with(204, "15-");
  // A negative supply also makes later checks fail; only the first message is pinned, which shows
  // that the sign check speaks first.
  EXPECT_EQ(negative.at(0), kVccNegative);
}

TEST_F(VerifyValues, NotANumberExpectationPasses) {
  // Vcc 0 and sustain equal to Vd: (R3+R4 + R5) x 0 / 0 is not a number, and
  // neither comparison holds, so the R4 Min check passes.
  TableForm form = dialog;
  form.type(204, "0");
  form.type(141, "0");
  form.type(293, "0");
  form.type(298, "0");
  form.type(1354, "0");
  verify_values(state, form);
  const Events &events = form.events;
  // Counts rather than a full list: only the absence of the two R4 messages is pinned here.
  EXPECT_EQ(std::count(events.begin(), events.end(), wrong("R4 Min")), 0);
  EXPECT_EQ(std::count(events.begin(), events.end(), wrong("R4 Max")), 0);
}

TEST_F(VerifyValues, EmptyFieldFailsTheReadingButEveryCheckRuns) {
  state.sheet.r2 = 1606.4;
  // With R2 empty, the reading fails with its own two messages before the verdict, and no
  // tolerance message appears for any resistor.
  dialog.type(82, "");
  verify_values(state, dialog);
  EXPECT_EQ(
      dialog.events,
      (Events{message("Merci d'entrer une valeur pour R2", "Stupide !"),
              message("Corrigez toutes les erreurs avant de continuer", "Probleme ?"), kFail}));
}

TEST_F(VerifyValues, OnlyTheFailingChecksSpeakInTableOrder) {
  // Values far from every expectation make all eight checks fail, which pins their order from R9
  // to R1, followed by the verdict.
  type_results(dialog, "1", "2", "3", "4", "5", "6", "7", "8");
  verify_values(state, dialog);
  EXPECT_EQ(dialog.events,
            (Events{wrong("R9"), wrong("R8"), wrong("R7"), wrong("R6"), wrong("R4 Min"),
                    wrong("R4 Max"), wrong("R2"), wrong("R1"), kFail}));
}

TEST_F(VerifyValues, NegativeTypedResistorsAreJudgedByToleranceAlone) {
  // A negative R2 gets no sign message; it fails on its distance from the expected value, and R1
  // fails with it.
  EXPECT_EQ(verify_with(82, "1-"), (Events{wrong("R2"), wrong("R1"), kFail}));
}

TEST_F(VerifyValues, WritesNoFieldAndKeepsTheFlag) {
  type_results(dialog, "1", "2", "3", "4", "5", "6", "7", "8");
  // Verification only reads: even with every value wrong, no field is rewritten and the flag stays
  // cleared.
  const TableForm before = dialog;
  verify_values(state, dialog);
  for (const int control : {81, 82, 1345, 1354, 86, 87, 88, 89}) {
    EXPECT_EQ(dialog.text(control), before.text(control));
  }
  EXPECT_EQ(state.values_generated, 0);
}

} // namespace
