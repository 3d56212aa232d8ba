#include "session/build_envelope.h"

#include "tests/session/worked_session.h"

#include <gtest/gtest.h>

namespace {

DesignParts exact_parts(const DesignSession &session) {
  auto parts = session.build_parts();
  EXPECT_TRUE(std::holds_alternative<DesignParts>(parts));
  return std::get<DesignParts>(std::move(parts));
}

TEST(BuildEnvelope, AGateLeftUnsetHoldsTheKeyAsLongAsGivenOneDoes) {
  const DesignSession session = worked_example_session();
  const DesignParts parts = exact_parts(session);
  const Envelope unset = build_envelope(parts, std::nullopt);
  const Envelope given = build_envelope(parts, unset.gate);
  EXPECT_GT(unset.gate, 0);
  EXPECT_EQ(given.duration, unset.duration);
  EXPECT_EQ(build_envelope(parts, 0.25).gate, 0.25);
}

TEST(BuildEnvelope, TheSpreadDrawsTheBuildsOfTheLastToleranceAnalysisOnly) {
  DesignSession session = worked_example_session();
  const DesignParts parts = exact_parts(session);
  const Envelope nominal = build_envelope(parts, std::nullopt);
  EXPECT_FALSE(analysed_spread(session, parts, nominal)) << "no analysis ran";

  ToleranceSettings settings;
  settings.runs = 50; // fewer than a plot's builds: the analysis' own
  ASSERT_TRUE(std::holds_alternative<DesignAnalysis>(
      session.analyse({settings, nullptr, AnalysisRequest::Build::kept})));
  const std::optional<EnvelopeSpread> spread = analysed_spread(session, parts, nominal);
  ASSERT_TRUE(spread);
  EXPECT_EQ(spread->builds, 50);
  EXPECT_EQ(spread->at_min.low.size(), nominal.at_min.points.size());
}

} // namespace
