// The analysis the session carries out for every view: the build in use,
// judged with the 555 chosen, and what its tolerances give. A window that
// shows the robust design or a real 555 must find both in it.

#include "session/design_session.h"

#include "session/analysis_job.h"

#include "engine/timer_ranges.h"
#include "tests/engine/worked_example_parts.h"
#include "tests/session/worked_session.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>

namespace {

ToleranceSettings quick_tolerances() {
  ToleranceSettings settings;
  settings.runs = 2000;
  return settings;
}

DesignAnalysis analysed(DesignSession &session, const AnalysisRequest &request) {
  auto result = session.analyse(request);
  EXPECT_TRUE(std::holds_alternative<DesignAnalysis>(result));
  return std::get<DesignAnalysis>(std::move(result));
}

bool same_build(const BuildValues &a, const BuildValues &b) {
  return std::memcmp(&a, &b, sizeof(BuildValues)) == 0;
}

AnalysisRequest request_for(AnalysisRequest::Build build, const TimerModel *timer = nullptr) {
  AnalysisRequest request;
  request.tolerances = quick_tolerances();
  request.timer = timer;
  request.build = build;
  return request;
}

TEST(DesignAnalysis, TheRobustDesignAskedForIsTheBuildTheTablesAndTheToleranceAnalysisSpeakOf) {
  DesignSession session = worked_example_session();
  const DesignAnalysis robust = analysed(session, request_for(AnalysisRequest::Build::robust));
  ASSERT_TRUE(robust.robust && std::holds_alternative<RobustDesign>(*robust.robust));
  const RobustDesign &design = std::get<RobustDesign>(*robust.robust);
  EXPECT_TRUE(same_build(robust.parts.build, design.parts.build));
  EXPECT_FALSE(same_build(robust.parts.build, parts_of(session.state()).build))
      << "the robust build differs from the exact one, or this test proves nothing";
  for (std::size_t row = 0; row < 3; ++row) {
    EXPECT_EQ(robust.parts.fixed[row].chosen, design.parts.fixed[row].chosen) << row;
    EXPECT_EQ(robust.parts.pots[row].pot, design.parts.pots[row].pot) << row;
  }
  // The Monte Carlo of the build shown draws what the robust design drew.
  const MonteCarlo &monte = std::get<ToleranceOutcome>(robust.tolerance).monte;
  EXPECT_EQ(monte.covers_share, design.after.share);

  // Kept for the other views, and for a later analysis of the kept build.
  ASSERT_TRUE(session.robust());
  const DesignAnalysis kept = analysed(session, request_for(AnalysisRequest::Build::kept));
  EXPECT_TRUE(same_build(kept.parts.build, design.parts.build));
  EXPECT_FALSE(kept.robust) << "nothing was asked of the robust design";

  // The exact parts asked for: the robust design goes.
  const DesignAnalysis exact = analysed(session, request_for(AnalysisRequest::Build::exact));
  EXPECT_FALSE(session.robust());
  EXPECT_TRUE(same_build(exact.parts.build, parts_of(session.state()).build));
}

TEST(DesignAnalysis, AnUnreachableTargetOrRefusedTolerancesLeaveTheExactPartsAndSayWhy) {
  struct Case {
    const char *what;
    Result<ToleranceSettings> tolerances;
    double target;
    const char *says;
  };
  const Case cases[] = {
      {"a target out of range", quick_tolerances(), 99.95,
       "La cible doit être entre 50 et 99,9 % des montages, pas 99,95 % !"},
      {"tolerances refused", Refusal{"les potards, c'est entre 0 et 99,999 %. Sois sérieux !"}, 95,
       "règle d'abord les tolérances, les potards, c'est entre 0 et 99,999 %. Sois sérieux !"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    DesignSession session = worked_example_session();
    analysed(session, request_for(AnalysisRequest::Build::robust));
    ASSERT_TRUE(session.robust());
    AnalysisRequest request = request_for(AnalysisRequest::Build::robust);
    request.tolerances = c.tolerances;
    request.robust_target = c.target;
    const DesignAnalysis analysis = analysed(session, request);
    EXPECT_FALSE(session.robust()) << "a refused design keeps no old one as the build";
    EXPECT_TRUE(same_build(analysis.parts.build, parts_of(session.state()).build));
    ASSERT_TRUE(analysis.robust && std::holds_alternative<Refusal>(*analysis.robust));
    EXPECT_EQ(std::get<Refusal>(*analysis.robust).message, c.says);
  }
}

// The stages' "Obtenu" and verdicts are the judging 555's, as its worst case
// and Monte Carlo are: a bipolar 555's attack is longer than the formulas'.
TEST(DesignAnalysis, TheStagesAreJudgedWithTheChosen555) {
  DesignSession session = worked_example_session();
  const DesignAnalysis formulas = analysed(session, request_for(AnalysisRequest::Build::exact));
  for (const TimerModel &timer : kTimerModels) {
    SCOPED_TRACE(timer.name);
    const TimerModel *judging = &timer == timer_model("ideal") ? nullptr : &timer;
    const DesignAnalysis judged =
        analysed(session, request_for(AnalysisRequest::Build::exact, judging));
    const BuildRanges expected = timer_build_ranges(judged.parts.build, judging, judged.parts.note);
    for (const StageName &name : kStageNames) {
      const StageReport &stage = judged.parts.stages[int(name.stage)];
      EXPECT_EQ(stage.achieved.min, expected[name.stage].min) << name.name;
      EXPECT_EQ(stage.achieved.max, expected[name.stage].max) << name.name;
    }
    EXPECT_EQ(std::get<ToleranceOutcome>(judged.tolerance).settings.timer, judging);
    EXPECT_EQ(session.analysed_tolerances()->timer, judging);
  }
  // The worked example's parts just reach the attack's 0,1 s with the
  // formulas; a bipolar 555's output, lower, makes it slower: a miss.
  const StageReport &attack = formulas.parts.stages[int(Stage::attack)];
  EXPECT_EQ(attack.verdict, Verdict::covers);
  const DesignAnalysis bipolar =
      analysed(session, request_for(AnalysisRequest::Build::exact, timer_model("ne555")));
  EXPECT_GT(bipolar.parts.stages[int(Stage::attack)].achieved.min, attack.achieved.min * 1.1);
  EXPECT_EQ(bipolar.parts.stages[int(Stage::attack)].verdict, Verdict::misses);

  // A robust design asked for meanwhile is sized for the same 555.
  const DesignAnalysis robust =
      analysed(session, request_for(AnalysisRequest::Build::robust, timer_model("ne555")));
  ASSERT_TRUE(robust.robust && std::holds_alternative<RobustDesign>(*robust.robust));
  EXPECT_EQ(std::get<RobustDesign>(*robust.robust).request.tolerances.timer, timer_model("ne555"));
}

// Worked out on another thread, followed, or stopped: a followed analysis
// gives the figures of one nobody follows and counts its builds; a stopped
// one ends without going through them all.
TEST(DesignAnalysis, AFollowedAnalysisCountsItsBuildsAndAStoppedOneEndsEarly) {
  DesignSession session = worked_example_session();
  AnalysisRequest request = request_for(AnalysisRequest::Build::exact);
  std::get<ToleranceSettings>(request.tolerances).runs = 100'000;
  const AnalysisInput input = session.analysis_input(request);

  const AnalysisOutcome alone = work_out_analysis(input);
  WorkProgress followed;
  const AnalysisOutcome watched = work_out_analysis(input, &followed);
  const auto monte = [](const AnalysisOutcome &outcome) {
    return std::get<ToleranceOutcome>(std::get<DesignAnalysis>(outcome.analysis).tolerance).monte;
  };
  EXPECT_EQ(monte(watched).covers_share, monte(alone).covers_share);
  EXPECT_EQ(monte(watched).stages[0].min.p5, monte(alone).stages[0].min.p5);
  EXPECT_GT(followed.builds.load(), 100'000 - kBuildsBetweenLooks);
  EXPECT_LE(followed.builds.load(), 100'000);

  WorkProgress stopped;
  stopped.stopped = true;
  work_out_analysis(input, &stopped);
  EXPECT_EQ(stopped.builds.load(), kBuildsBetweenLooks) << "one look, and it stops";

  // The job on its own thread: the same figures, then nothing left running.
  AnalysisJob job(input);
  ASSERT_TRUE(job.wait_for(std::chrono::seconds(60)));
  EXPECT_EQ(job.fraction(), 1.0);
  EXPECT_EQ(monte(job.take()).covers_share, monte(alone).covers_share);
}

// A robust design stopped half-way is thrown away by its job's owner; the
// session keeps what it had until an outcome is taken in.
TEST(DesignAnalysis, AJobStoppedAtOnceLeavesTheSessionAsItWas) {
  DesignSession session = worked_example_session();
  AnalysisRequest request = request_for(AnalysisRequest::Build::robust, timer_model("ne555"));
  std::get<ToleranceSettings>(request.tolerances).runs = 1'000'000;
  {
    AnalysisJob job(session.analysis_input(request));
    job.stop();
  } // waits for the thread, which stops within milliseconds
  EXPECT_FALSE(session.robust());
  EXPECT_FALSE(session.analysed_tolerances());
}

TEST(DesignAnalysis, BeforeAnyDesignTheRefusalAndNoRobustDesignKept) {
  DesignSession session;
  session.state() = generated_worked_example();
  const auto result = session.analyse(request_for(AnalysisRequest::Build::robust));
  ASSERT_TRUE(std::holds_alternative<Refusal>(result));
  EXPECT_FALSE(session.robust());
  EXPECT_FALSE(session.analysed_tolerances()) << "no analysis ran";
}

} // namespace
