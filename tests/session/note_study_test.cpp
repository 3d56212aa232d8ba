// The envelope window's study of the build in use: what it draws and what
// the voices play always go together.

#include "session/envelope_study.h"
#include "tests/session/worked_session.h"

#include <gtest/gtest.h>

namespace {

TEST(NoteStudy, WithoutADesignThereIsNoBuildAndTheReasonIsSaid) {
  NoteStudy study;
  study.follow_design(DesignSession{});
  EXPECT_FALSE(study.build());
  EXPECT_FALSE(study.reason().empty());
  study.hold(1.0, DesignSession{});
  EXPECT_FALSE(study.envelope());
  EXPECT_TRUE(std::holds_alternative<Refusal>(study.simulate("ne555")));
}

TEST(NoteStudy, ASimulationIsPlayedUntilTheNoteOrTheBuildChanges) {
  const DesignSession session = worked_example_session();
  NoteStudy study;
  study.follow_design(session);
  ASSERT_TRUE(study.build());
  study.hold(1.0, session);
  ASSERT_TRUE(study.envelope());
  EXPECT_EQ(study.envelope()->gate, 1.0);
  EXPECT_EQ(study.played_timer(), nullptr);

  const auto simulated = study.simulate("ne555");
  ASSERT_TRUE(std::holds_alternative<SimulatedNote>(simulated))
      << std::get<Refusal>(simulated).message;
  ASSERT_TRUE(study.simulated());
  EXPECT_EQ(study.played_timer(), timer_model("ne555"));
  EXPECT_FALSE(study.simulated()->curves.at_min.empty());

  study.hold(0.5, session); // another note: the curves were of the one before
  EXPECT_FALSE(study.simulated());
  EXPECT_EQ(study.played_timer(), nullptr);

  ASSERT_TRUE(std::holds_alternative<SimulatedNote>(study.simulate("cmos")));
  study.follow_design(session); // the design again: nothing drawn until a note is held
  EXPECT_FALSE(study.envelope());
  EXPECT_EQ(study.played_timer(), nullptr);
}

TEST(NoteStudy, ASimulationThatCannotRunDropsTheOneBefore) {
  const DesignSession session = worked_example_session();
  NoteStudy study;
  study.follow_design(session);
  study.hold(1.0, session);
  ASSERT_TRUE(std::holds_alternative<SimulatedNote>(study.simulate("ne555")));
  const auto refused = study.simulate("lm556");
  ASSERT_TRUE(std::holds_alternative<Refusal>(refused));
  EXPECT_NE(std::get<Refusal>(refused).message.find("lm556"), std::string::npos);
  EXPECT_FALSE(study.simulated());
  EXPECT_EQ(study.played_timer(), nullptr);
}

TEST(NoteStudy, TheBuildsSpreadFollowsTheLastToleranceAnalysis) {
  DesignSession session = worked_example_session();
  NoteStudy study;
  study.follow_design(session);
  study.hold(1.0, session);
  study.show_builds(true, session);
  EXPECT_FALSE(study.spread()) << "no tolerance analysis has run";

  ToleranceSettings settings;
  settings.runs = 300;
  session.note_tolerance_analysis(settings);
  study.follow_tolerances(session);
  ASSERT_TRUE(study.spread());
  EXPECT_EQ(study.spread()->builds, 300);

  study.show_builds(false, session);
  EXPECT_FALSE(study.spread());
}

} // namespace
