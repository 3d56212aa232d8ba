// A build's envelope captured as a scope saves it, read back, fitted and
// diagnosed: the part moved in the simulated build is the one named, with
// its value; an untouched build is called good; a capture that cannot be
// fitted says why.

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <variant>

#include "capture/read_capture.h"
#include "diagnosis/capture_diagnosis.h"
#include "diagnosis/envelope_trace.h"
#include "diagnosis/part_candidates.h"
#include "diagnosis/stage_fit.h"
#include "engine/realistic_formulas.h"
#include "simulator/simulator.h"
#include "tests/capture/capture_test_support.h"
#include "tests/diagnosis/scope_captures.h"
#include "tests/engine/worked_example_parts.h"

namespace {

using namespace diagnosis;

struct Simulated {
  std::vector<EnvelopePoint> curve;
  double gate;
};

// The build simulated with that 555 at one setting.
Simulated simulated(const BuildValues &build, const TimerModel &model, bool at_max, double gate) {
  const Envelope shape = envelope(build, gate);
  const auto run = simulate({build, &model, gate, gate + 2.5 * (shape.duration - gate)});
  EXPECT_TRUE(std::holds_alternative<SimulatedEnvelope>(run)) << std::get<Refusal>(run).message;
  const SimulatedEnvelope &both = std::get<SimulatedEnvelope>(run);
  return {at_max ? both.at_max : both.at_min, gate};
}

capture::Result<EnvelopeTrace> trace_of(const std::string &text, ChannelChoice choice = {}) {
  const auto read = read_text(text);
  if (const auto *refusal = std::get_if<capture::Refusal>(&read)) {
    return *refusal;
  }
  return envelope_trace(std::get<capture::Capture>(read), choice);
}

capture::Result<FittedStages> fitted(const std::string &text, const BuildValues &design,
                                     const TimerModel &model, ChannelChoice choice = {}) {
  const auto read = read_text(text);
  if (const auto *refusal = std::get_if<capture::Refusal>(&read)) {
    return *refusal;
  }
  const auto trace = envelope_trace(std::get<capture::Capture>(read), choice);
  if (const auto *refusal = std::get_if<capture::Refusal>(&trace)) {
    return *refusal;
  }
  return fit_stages(std::get<EnvelopeTrace>(trace), design, model);
}

TEST(Diagnosis, AnUntouchedBuildFitsAsTheDesignSaysAndIsGood) {
  const EngineState state = generated_worked_example();
  const DesignParts parts = parts_of(state);
  struct Case {
    const char *model;
    bool at_max;
    ScopeLayout layout;
    int points;
  };
  const Case cases[] = {
      {"ideal", false, ScopeLayout::rigol, 1200},
      {"ne555", false, ScopeLayout::picoscope_fr, 10000},
      {"ne555", true, ScopeLayout::rigol, 1200},
      {"cmos", true, ScopeLayout::spreadsheet_one, 10000},
  };
  std::mt19937_64 random(7);
  for (const Case &c : cases) {
    SCOPED_TRACE(std::string(c.model) + (c.at_max ? " at max" : " at min"));
    const TimerModel &model = *timer_model(c.model);
    const Simulated sim = simulated(parts.build, model, c.at_max, parts.note);
    ScopeSettings scope;
    scope.layout = c.layout;
    scope.points = c.points;
    const auto fit = fitted(scope_capture(sim.curve, sim.gate, parts.build.vcc, scope, random),
                            parts.build, model);
    ASSERT_TRUE(std::holds_alternative<FittedStages>(fit))
        << std::get<capture::Refusal>(fit).message;
    const FittedStages &f = std::get<FittedStages>(fit);
    const RealisticStages expected =
        realistic_stages(parts.build, knob_setting(parts.build, c.at_max), model, parts.note);
    EXPECT_NEAR(f.attack.value, *expected.attack, 0.02 * *expected.attack);
    EXPECT_NEAR(f.decay.value, *expected.decay, 0.03 * *expected.decay);
    EXPECT_NEAR(f.sustain.value, expected.sustain, 0.05);
    EXPECT_NEAR(f.release.value, expected.release, 0.03 * expected.release);
    const Diagnosis d = diagnose(f, parts, model, c.at_max ? KnobGuess::at_max : KnobGuess::at_min);
    EXPECT_TRUE(d.good) << "first: " << (d.candidates.empty() ? "" : d.candidates[0].part) << " ×"
                        << (d.candidates.empty() ? 0 : d.candidates[0].factor);
  }
}

// One part of the build moved, as the diagnosis names it, and its true
// value: a knob moves as its potentiometer and parallel resistor together
// (either may be off; a capture sees only the pair).
struct Moved {
  const char *part;
  bool at_max; // where the knobs stand when the capture is taken
};

BuildValues moved_build(const DesignParts &parts, const char *part, double factor, double &truth) {
  BuildValues build = parts.build;
  const std::string name = part;
  {
    double BuildValues::*value = name == "r7"     ? &BuildValues::r7
                                 : name == "r6"   ? &BuildValues::r6_effective
                                 : name == "r1"   ? &BuildValues::r1_effective
                                 : name == "r8"   ? &BuildValues::r8_effective
                                 : name == "r2"   ? &BuildValues::r2
                                 : name == "r9"   ? &BuildValues::r9
                                 : name == "r5"   ? &BuildValues::r5
                                 : name == "r3r4" ? &BuildValues::r3r4
                                                  : &BuildValues::c;
    truth = build.*value * factor;
    build.*value = truth;
  }
  return build;
}

ScopeSettings random_scope(std::mt19937_64 &random) {
  ScopeSettings scope;
  const ScopeLayout layouts[] = {ScopeLayout::rigol, ScopeLayout::picoscope_fr,
                                 ScopeLayout::spreadsheet_one};
  scope.layout = layouts[random() % 3];
  scope.points = random() % 2 ? 1200 : 10000;
  scope.noise_volts = std::uniform_real_distribution<double>(0.002, 0.02)(random);
  scope.offset_volts = std::uniform_real_distribution<double>(-0.02, 0.02)(random);
  scope.pre_trigger = std::uniform_real_distribution<double>(0.05, 0.2)(random);
  return scope;
}

TEST(Diagnosis, NamesTheMovedPartFirstWithItsValue) {
  const EngineState state = generated_worked_example();
  const DesignParts parts = parts_of(state);
  const TimerModel &model = *timer_model("ne555");
  // Each part where the setting shows it: R7 and R6 are in series in the
  // attack, and only the knobs at zero tell R7 from what R6 gives.
  const Moved moves[] = {{"r7", false}, {"r2", false}, {"r9", false}, {"c", false}, {"r3r4", false},
                         {"r6", true},  {"r1", true},  {"r8", true},  {"c", true}};
  std::mt19937_64 random(11);
  int cases = 0, named = 0, close = 0;
  for (int round = 0; round < 5; ++round) {
    for (const Moved &move : moves) {
      const double size = std::uniform_real_distribution<double>(0.1, 0.4)(random);
      const double factor = random() % 2 ? 1 + size : 1 / (1 + size);
      double truth = 0;
      const BuildValues build = moved_build(parts, move.part, factor, truth);
      const Simulated sim = simulated(build, model, move.at_max, parts.note);
      const ScopeSettings scope = random_scope(random);
      const auto fit =
          fitted(scope_capture(sim.curve, sim.gate, build.vcc, scope, random), parts.build, model,
                 {"", "", scope.layout == ScopeLayout::spreadsheet_one});

      ++cases;
      ASSERT_TRUE(std::holds_alternative<FittedStages>(fit))
          << move.part << ": " << std::get<capture::Refusal>(fit).message;
      const Diagnosis d = diagnose(std::get<FittedStages>(fit), parts, model,
                                   move.at_max ? KnobGuess::at_max : KnobGuess::at_min);
      const bool first = !d.candidates.empty() && d.candidates[0].part == move.part;
      named += first ? 1 : 0;
      close += first && std::abs(d.candidates[0].pair_estimate / truth - 1) < 0.05 ? 1 : 0;
    }
  }
  EXPECT_GE(named, 0.95 * cases);
  EXPECT_GE(close, 0.95 * cases);
}

TEST(Diagnosis, UntouchedBuildsAreCalledGoodWhateverTheScope) {
  const EngineState state = generated_worked_example();
  const DesignParts parts = parts_of(state);
  const TimerModel &model = *timer_model("ne555");
  const Simulated at[2] = {simulated(parts.build, model, false, parts.note),
                           simulated(parts.build, model, true, parts.note)};
  std::mt19937_64 random(5);
  int cases = 0, good = 0;
  for (int i = 0; i < 30; ++i) {
    const bool at_max = i % 2;
    const ScopeSettings scope = random_scope(random);
    const auto trace =
        trace_of(scope_capture(at[at_max].curve, at[at_max].gate, parts.build.vcc, scope, random),
                 {"", "", scope.layout == ScopeLayout::spreadsheet_one});
    ASSERT_TRUE(std::holds_alternative<EnvelopeTrace>(trace));
    const auto d = diagnose_capture(std::get<EnvelopeTrace>(trace), parts, model,
                                    at_max ? KnobGuess::at_max : KnobGuess::at_min, std::nullopt);
    ASSERT_TRUE(std::holds_alternative<CaptureDiagnosis>(d));
    ++cases;
    good += std::get<CaptureDiagnosis>(d).diagnosis.good ? 1 : 0;
  }
  EXPECT_GE(good, 0.95 * cases);
}

// Parts whose move a capture barely shows (R5 moves the sustain at the R4
// Min mark by about 1 % for 10 %, a scope's own accuracy) may go unnamed,
// but are never blamed on another part; nor is a build whose knobs' setting
// the student does not know.
TEST(Diagnosis, NeverBlamesAnotherPartAndFindsTheSettingWhenUnknown) {
  const EngineState state = generated_worked_example();
  const DesignParts parts = parts_of(state);
  const TimerModel &model = *timer_model("ne555");
  std::mt19937_64 random(3);
  struct Case {
    const char *part;
    double factor;
    bool at_max;
    KnobGuess guess;
    bool named; // must be named, not merely never blamed on another
  };
  const Case cases[] = {
      {"r5", 1.25, false, KnobGuess::at_min, false}, {"r5", 0.8, false, KnobGuess::at_min, false},
      {"r7", 1.3, false, KnobGuess::unknown, true},  {"c", 0.75, true, KnobGuess::unknown, true},
      {"r9", 1.35, false, KnobGuess::unknown, true},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(std::string(c.part) + " ×" + std::to_string(c.factor));
    double truth = 0;
    const BuildValues build = moved_build(parts, c.part, c.factor, truth);
    const Simulated sim = simulated(build, model, c.at_max, parts.note);
    const auto trace = trace_of(scope_capture(sim.curve, sim.gate, build.vcc, {}, random));
    ASSERT_TRUE(std::holds_alternative<EnvelopeTrace>(trace));
    const auto d =
        diagnose_capture(std::get<EnvelopeTrace>(trace), parts, model, c.guess, std::nullopt);
    ASSERT_TRUE(std::holds_alternative<CaptureDiagnosis>(d));
    const Diagnosis &found = std::get<CaptureDiagnosis>(d).diagnosis;
    if (c.named || !found.candidates.empty()) {
      ASSERT_FALSE(found.candidates.empty());
      EXPECT_EQ(found.candidates[0].part, c.part);
      EXPECT_NEAR(found.candidates[0].pair_estimate / truth, 1, 0.05);
    }
    if (c.guess == KnobGuess::unknown) {
      EXPECT_NEAR(found.travel, c.at_max ? 1 : 0, 0.05);
    }
  }
}

// Designed with the formulas' 555 and built on a bipolar NE555, right part
// by part: the longer attack is the 555's, not R7's.
TEST(Diagnosis, ARealBipolar555WhereTheFormulasOneWasAssumedIsSaid) {
  const EngineState state = generated_worked_example();
  const DesignParts parts = parts_of(state);
  std::mt19937_64 random(9);
  const Simulated sim = simulated(parts.build, *timer_model("ne555"), false, parts.note);
  const auto trace = trace_of(scope_capture(sim.curve, sim.gate, parts.build.vcc, {}, random));
  ASSERT_TRUE(std::holds_alternative<EnvelopeTrace>(trace));
  const auto d = diagnose_capture(std::get<EnvelopeTrace>(trace), parts, *timer_model("ideal"),
                                  KnobGuess::at_min, std::nullopt);
  ASSERT_TRUE(std::holds_alternative<CaptureDiagnosis>(d));
  const CaptureDiagnosis &found = std::get<CaptureDiagnosis>(d);
  EXPECT_EQ(found.timer_seen, timer_model("ne555"));
  EXPECT_TRUE(found.diagnosis.candidates.empty());
}

// The supply as the peak shows it: 16,5 V where 15 V was designed is said,
// and blamed on no part; the design's own supply is not.
TEST(Diagnosis, ASupplyOffIsSeenAtThePeak) {
  const EngineState state = generated_worked_example();
  const DesignParts parts = parts_of(state);
  const TimerModel &model = *timer_model("ne555");
  std::mt19937_64 random(4);
  for (const double vcc : {15.0, 16.5, 13.5}) {
    SCOPED_TRACE(vcc);
    BuildValues build = parts.build;
    build.vcc = vcc;
    const Simulated sim = simulated(build, model, false, parts.note);
    ScopeSettings scope;
    scope.volts_per_division = 2.5; // the screen's top at 17,5 V
    const auto trace = trace_of(scope_capture(sim.curve, sim.gate, vcc, scope, random));
    ASSERT_TRUE(std::holds_alternative<EnvelopeTrace>(trace));
    const auto d = diagnose_capture(std::get<EnvelopeTrace>(trace), parts, model, KnobGuess::at_min,
                                    std::nullopt);
    ASSERT_TRUE(std::holds_alternative<CaptureDiagnosis>(d));
    const CaptureDiagnosis &found = std::get<CaptureDiagnosis>(d);
    EXPECT_NEAR(found.supply.value, vcc, 0.01 * vcc);
    EXPECT_EQ(found.supply_off, vcc != 15.0);
    // The parts are right: none is blamed for the supply.
    EXPECT_TRUE(found.diagnosis.candidates.empty()) << found.diagnosis.candidates.front().part;
  }
}

// Captures a fit cannot trust, and the French that says what to change.
TEST(Diagnosis, RefusesCapturesItCannotFitAndSaysWhy) {
  const EngineState state = generated_worked_example();
  const DesignParts parts = parts_of(state);
  const TimerModel &model = *timer_model("ne555");
  const Simulated sim = simulated(parts.build, model, false, parts.note);
  std::mt19937_64 random(1);

  // A sound card: the level's mean taken out.
  std::vector<EnvelopePoint> ac = sim.curve;
  double mean = 0;
  for (const EnvelopePoint &p : ac) {
    mean += p.volts / static_cast<double>(ac.size());
  }
  for (EnvelopePoint &p : ac) {
    p.volts -= mean;
  }
  // Cut before the release is half-way down.
  std::vector<EnvelopePoint> short_curve;
  for (const EnvelopePoint &p : sim.curve) {
    if (p.seconds < sim.gate + 0.01) {
      short_curve.push_back(p);
    }
  }
  ScopeSettings clipping;
  clipping.volts_per_division = 1; // the screen's top at 7 V
  ScopeSettings no_pre_trigger;
  no_pre_trigger.pre_trigger = 0;
  no_pre_trigger.layout = ScopeLayout::spreadsheet_one;
  struct Case {
    const char *what;
    std::vector<EnvelopePoint> curve;
    ScopeSettings scope;
    bool no_gate;
    const char *says;
  };
  const Case cases[] = {
      {"AC-coupled", ac, {}, false, "couplage AC"},
      {"clipped", sim.curve, clipping, false, "écrêtée"},
      {"cut short", short_curve, {}, false, "la release"},
      {"no pre-trigger and no gate", sim.curve, no_pre_trigger, true, "commence après"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    const auto trace = trace_of(scope_capture(c.curve, sim.gate, parts.build.vcc, c.scope, random),
                                {"", "", c.no_gate});
    std::string message;
    if (const auto *refusal = std::get_if<capture::Refusal>(&trace)) {
      message = refusal->message;
    } else {
      const auto d = diagnose_capture(std::get<EnvelopeTrace>(trace), parts, model,
                                      KnobGuess::at_min, std::nullopt);
      ASSERT_TRUE(std::holds_alternative<capture::Refusal>(d));
      message = std::get<capture::Refusal>(d).message;
    }
    EXPECT_NE(message.find(c.says), std::string::npos) << message;
  }
}

} // namespace
