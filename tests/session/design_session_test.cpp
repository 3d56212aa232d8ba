#include "session/design_session.h"
#include "session/limits.h"

#include "resources/resource_ids.h"
#include "tests/engine/worked_example_parts.h"
#include "tests/session/worked_session.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

namespace {

RobustDesign robust_for(const DesignSession &session) {
  RobustRequest request;
  request.series = session.series();
  request.tolerances.runs = 2000;
  auto result = session.robust_for(request);
  EXPECT_TRUE(std::holds_alternative<RobustDesign>(result));
  return std::get<RobustDesign>(std::move(result));
}

bool same_build(const BuildValues &a, const BuildValues &b) {
  return std::memcmp(&a, &b, sizeof(BuildValues)) == 0;
}

TEST(DesignSession,
     GivesNoPartsBeforeADesignThenTheTemplateRatingsUntilTheLevel2DialogReadsOthers) {
  DesignSession session;
  session.state() = generated_worked_example();
  EXPECT_TRUE(std::holds_alternative<Refusal>(session.parts(Series::e24)))
      << "values on the sheet are no design until a generation or a verification ran";

  session.note_generated();
  const PotRatings template_ratings = session.ratings();
  EXPECT_EQ(template_ratings.r1, kTemplateRatings.r1);
  EXPECT_EQ(template_ratings.r6, kTemplateRatings.r6);
  EXPECT_EQ(template_ratings.r8, kTemplateRatings.r8);
  const auto parts = session.parts(Series::e24);
  ASSERT_TRUE(std::holds_alternative<DesignParts>(parts));
  EXPECT_TRUE(same_build(std::get<DesignParts>(parts).build, parts_of(session.state()).build));

  session.state().pots.pot_r6 = 100e3; // as the level-2 dialog leaves it
  EXPECT_EQ(session.ratings().r6, 100e3);
  EXPECT_EQ(session.ratings().r1, kTemplateRatings.r1);
}

TEST(DesignSession, AUserEditLetsVerificationRunAgain) {
  DesignSession session = worked_example_session();
  EXPECT_EQ(session.state().values_generated, 1);
  session.note_user_edit();
  EXPECT_EQ(session.state().values_generated, 0);
  EXPECT_TRUE(session.computed()) << "an edit does not undo the design";
}

struct FailedGeneration {
  int control;
  const char *text;
  const char *refusal;
};

TEST(DesignSession, AGenerationThatGivesNoValuesShowsNoOldDesignAndTheNextOneDoes) {
  const FailedGeneration cases[] = {
      // Read but refused: the sheet itself says why.
      {IDC_C, "0",
       "Le condensateur vaut 0 F : sans vrai condensateur, pas de temps et pas de "
       "pièces !"},
      // Refused while read: the sheet still holds the design before it.
      {IDC_VCC, "30",
       "Le dernier « Générer !!! » n'a pas donné de valeurs : pas de montage à montrer."},
  };
  for (const FailedGeneration &c : cases) {
    SCOPED_TRACE(c.text);
    DesignSession session;
    TableForm dialog = main_dialog_with_worked_example();
    generate_values(session.state(), dialog);
    session.note_generated();
    ASSERT_TRUE(std::holds_alternative<DesignParts>(session.parts(Series::e24)));
    const std::string typed = dialog.text(c.control);

    dialog.type(c.control, c.text);
    session.note_user_edit();
    generate_values(session.state(), dialog);
    session.note_generated();
    EXPECT_TRUE(session.generation_failed());
    const auto refused = session.build_parts();
    ASSERT_TRUE(std::holds_alternative<Refusal>(refused));
    EXPECT_EQ(std::get<Refusal>(refused).message, c.refusal);

    dialog.type(c.control, typed);
    session.note_user_edit();
    generate_values(session.state(), dialog);
    session.note_generated();
    EXPECT_FALSE(session.generation_failed());
    EXPECT_TRUE(std::holds_alternative<DesignParts>(session.parts(Series::e24)));
  }
}

struct RobustCase {
  const char *event;
  std::function<void(DesignSession &)> happen;
  bool keeps;
};

TEST(DesignSession, KeepsTheRobustDesignAsTheBuildUntilTheDesignOrItsSeriesChanges) {
  const RobustCase cases[] = {
      {"the same series chosen again", [](DesignSession &s) { s.choose_series(Series::e24); },
       true},
      {"a user edit", [](DesignSession &s) { s.note_user_edit(); }, true},
      {"another series", [](DesignSession &s) { s.choose_series(Series::e12); }, false},
      {"a new generation", [](DesignSession &s) { s.note_generated(); }, false},
      {"nothing kept", [](DesignSession &s) { s.keep_robust(std::nullopt); }, false},
  };
  for (const RobustCase &c : cases) {
    SCOPED_TRACE(c.event);
    DesignSession session = worked_example_session();
    const RobustDesign design = robust_for(session);
    session.keep_robust(design);
    const auto kept = session.build_parts();
    ASSERT_TRUE(std::holds_alternative<DesignParts>(kept));
    EXPECT_TRUE(same_build(std::get<DesignParts>(kept).build, design.parts.build));
    EXPECT_FALSE(same_build(design.parts.build, parts_of(session.state()).build))
        << "the robust build differs from the exact one, or this test proves nothing";

    c.happen(session);
    EXPECT_EQ(session.robust().has_value(), c.keeps);
    const auto after = session.build_parts();
    ASSERT_TRUE(std::holds_alternative<DesignParts>(after));
    const BuildValues expected =
        c.keeps ? design.parts.build : parts_of(session.state(), session.series()).build;
    EXPECT_TRUE(same_build(std::get<DesignParts>(after).build, expected));
  }
}

struct LimitCase {
  const char *name;
  const Limit &limit;
  double value;
  bool allowed;
};

TEST(Limits, EachEndIsInsideOrOutsideAsTheFrontEndsSay) {
  const LimitCase cases[] = {
      {"a perfect part", kPartBelowPercent, 0, true},
      {"a part just short of vanishing", kPartBelowPercent, 99.999, true},
      {"a part that may vanish", kPartBelowPercent, 100, false},
      {"a negative tolerance", kPartBelowPercent, -1, false},
      {"an electrolytic's +80 %", kCapacitorAbovePercent, 80, true},
      {"eleven times its value", kCapacitorAbovePercent, 1000.001, false},
      {"one build", kMonteCarloRuns, 1, true},
      {"no build", kMonteCarloRuns, 0, false},
      {"ten million builds", kMonteCarloRuns, 1e7, true},
      {"one more", kMonteCarloRuns, 1e7 + 1, false},
      {"a key not held", kGateSeconds, 0, false},
      {"a key held a microsecond", kGateSeconds, 1e-6, true},
      {"an hour", kGateSeconds, 3600, true},
      {"longer than an hour", kGateSeconds, 3600.001, false},
  };
  for (const LimitCase &c : cases) {
    EXPECT_EQ(c.limit.allows(c.value), c.allowed) << c.name;
  }
}

} // namespace
