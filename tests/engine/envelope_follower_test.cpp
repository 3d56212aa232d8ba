// The envelope step by step, as a voice follows a gate that comes and goes.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/envelope.h"
#include "engine/envelope_follower.h"
#include "tests/engine/worked_example_parts.h"

namespace {

class FollowerOfTheWorkedExample : public testing::Test {
protected:
  // Presses at 0, lets go at the gate, and reads the voltage at each of the
  // curve's instants.
  static std::vector<double> followed(const BuildValues &build, const StagePaths &setting,
                                      const EnvelopeCurve &curve, double gate) {
    EnvelopeFollower follower(build, setting);
    follower.press();
    std::vector<double> volts;
    double now = 0;
    for (const EnvelopePoint &point : curve.points) {
      if (now < gate && point.seconds >= gate) {
        follower.advance(gate - now);
        follower.release();
        now = gate;
      }
      follower.advance(point.seconds - now);
      now = point.seconds;
      volts.push_back(follower.volts());
    }
    return volts;
  }

  // Holds the key `held` seconds from rest, in steps of one sample at 48 kHz.
  EnvelopeFollower held_for(double held, double travel = 1) {
    EnvelopeFollower follower(parts.build, stage_paths(parts.build, travel));
    follower.press();
    for (double t = 0; t < held; t += kSample) {
      follower.advance(kSample);
    }
    return follower;
  }

  static constexpr double kSample = 1.0 / 48000;
  EngineState state = generated_worked_example();
  DesignParts parts = parts_of(state);
};

TEST_F(FollowerOfTheWorkedExample, AgreesWithThePlottedCurvesAtBothEndsOfTheKnobs) {
  for (const double gate : {0.05, 0.3, 1.3}) { // released in the attack, the decay, the sustain
    const Envelope shape = envelope(parts.build, gate);
    const std::pair<double, const EnvelopeCurve *> ends[] = {{0, &shape.at_min},
                                                             {1, &shape.at_max}};
    for (const auto &[travel, curve] : ends) {
      const std::vector<double> volts =
          followed(parts.build, stage_paths(parts.build, travel), *curve, gate);
      for (std::size_t i = 0; i < volts.size(); ++i) {
        ASSERT_NEAR(volts[i], curve->points[i].volts, 1e-6)
            << "gate " << gate << " travel " << travel << " at " << curve->points[i].seconds;
      }
    }
  }
}

TEST_F(FollowerOfTheWorkedExample, KnobEndsGiveTheAchievedTimesAndLevels) {
  const BuildRanges &ranges = parts.ranges;
  const double c = parts.build.c;
  const std::pair<double, double Range::*> ends[] = {{0, &Range::min}, {1, &Range::max}};
  for (const auto &[travel, end] : ends) {
    const StagePaths setting = stage_paths(parts.build, travel);
    EXPECT_NEAR(setting.attack_ohms * c * 1.09861229, ranges[Stage::attack].*end, 1e-12);
    EXPECT_NEAR(setting.release_ohms * c * 5, ranges[Stage::release].*end, 1e-12);
    EXPECT_NEAR(setting.sustain_volts, ranges[Stage::sustain].*end, 1e-12);
  }
  // Half-way: half-way between the ends (the sustain is linear in R4).
  const StagePaths low = stage_paths(parts.build, 0), high = stage_paths(parts.build, 1),
                   middle = stage_paths(parts.build, 0.5);
  EXPECT_NEAR(middle.attack_ohms, (low.attack_ohms + high.attack_ohms) / 2, 1e-9);
  EXPECT_NEAR(middle.sustain_volts, (low.sustain_volts + high.sustain_volts) / 2, 1e-12);
  EXPECT_GT(middle.decay_ohms, low.decay_ohms);
  EXPECT_LT(middle.decay_ohms, high.decay_ohms);
}

// The gate in real time: each event acts at once, from the voltage C holds.
TEST_F(FollowerOfTheWorkedExample, KeysActAtOnceFromWhereTheCapacitorIs) {
  // Let go in the middle of the attack: the very next step falls.
  EnvelopeFollower early = held_for(0.2);
  const double at_release = early.volts();
  ASSERT_GT(at_release, 1);
  ASSERT_LT(at_release, 10);
  early.release();
  early.advance(kSample);
  EXPECT_LT(early.volts(), at_release);
  EXPECT_NEAR(early.volts(),
              at_release *
                  std::exp(-kSample / (stage_paths(parts.build, 1).release_ohms * parts.build.c)),
              1e-12);

  // Pressed again during the release: the attack goes on from there, with no jump.
  for (int i = 0; i < 4800; ++i) {
    early.advance(kSample);
  }
  const double low = early.volts();
  early.press();
  early.advance(kSample);
  EXPECT_GT(early.volts(), low);
  EXPECT_LT(early.volts() - low, 0.01);

  // Held: never above the threshold, and on the sustain level in the end.
  EnvelopeFollower held = held_for(3, 0);
  EXPECT_NEAR(held.volts(), parts.ranges[Stage::sustain].min, 1e-6);
  EXPECT_TRUE(held.gate());
  held.release();
  EXPECT_FALSE(held.at_rest());
  for (int i = 0; i < 48000; ++i) {
    held.advance(kSample);
  }
  EXPECT_TRUE(held.at_rest());
}

// A divider at or above 2/3 Vcc (the sustain knob past what the circuit can
// hold): C stays at the threshold rather than charging higher in the decay.
TEST_F(FollowerOfTheWorkedExample, AnUnreachableSustainHoldsAtTheThreshold) {
  StagePaths setting = stage_paths(parts.build, 1);
  setting.sustain_volts = 12;
  EnvelopeFollower follower(parts.build, setting);
  follower.press();
  double highest = 0;
  for (int i = 0; i < 96000; ++i) {
    follower.advance(kSample);
    highest = std::max(highest, follower.volts());
  }
  EXPECT_DOUBLE_EQ(highest, 10);
  EXPECT_DOUBLE_EQ(follower.volts(), 10);
}

} // namespace
