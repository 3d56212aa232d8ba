// A build's envelope as a scope recorded it, played through a voice: the
// amplifier follows the recording point by point (its key let go where the
// recording's was, whatever the voice is told), opens fully at the recorded
// peak and shuts once the recording is over.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "synth/note_recording.h"
#include "synth/voice.h"

namespace {

constexpr int kRate = 48000;
constexpr BuildValues kBuild{15,   0.6,   1e-5, 10000, 1000, 0.352, 0.4987,
                             9100, 37500, 1600, 6000,  3900, 6154};

// A triangle: 0 V, up to 10 V at 0.1 s, down to 5 V at 0.3 s, held to 0.5 s
// (the key let go at 0.4 s), 0 V at 0.6 s.
std::shared_ptr<const synth::RecordedEnvelope> recording() {
  return std::make_shared<const synth::RecordedEnvelope>(
      synth::RecordedEnvelope{{{0, 0}, {0.1, 10}, {0.3, 5}, {0.5, 5}, {0.6, 0}}, 0.4, 10});
}

TEST(RecordedEnvelope, FollowsTheRecordingAndItsOwnKeyNotTheVoices) {
  synth::VoiceEnvelope envelope({kBuild, nullptr, recording()}, 0);
  EXPECT_TRUE(envelope.release_over()) << "silent until pressed";
  envelope.press();
  struct Point {
    double after, volts;
    bool gate;
  };
  const Point points[] = {{0.05, 5, true}, {0.05, 10, true}, {0.1, 7.5, true},
                          {0.15, 5, true}, {0.1, 5, false},  {0.1, 2.5, false}};
  for (const Point &p : points) {
    envelope.advance(p.after);
    EXPECT_NEAR(envelope.volts(), p.volts, 1e-9);
    EXPECT_EQ(envelope.gate(), p.gate);
  }
  envelope.release(); // the hand is in the recording: nothing changes
  EXPECT_NEAR(envelope.volts(), 2.5, 1e-9);
  EXPECT_FALSE(envelope.release_over());
  envelope.advance(0.05);
  EXPECT_TRUE(envelope.release_over());
  EXPECT_EQ(envelope.volts(), 0);
}

TEST(RecordedEnvelope, AVoiceOpensFullyAtThePeakAndShutsWhenItEnds) {
  synth::Voice voice({kBuild, nullptr, recording()}, 0, synth::Wave::square, 440, kRate);
  voice.press();
  float loudest = 0;
  int after_end = 0;
  for (int i = 0; i < kRate; ++i) { // a second: the recording lasts 0.6 s
    const double sample = voice.next();
    loudest = std::max(loudest, static_cast<float>(std::abs(sample)));
    if (i > kRate * 0.62) {
      after_end += sample != 0;
    }
  }
  EXPECT_GT(loudest, 0.9);
  EXPECT_LE(loudest, 1.0);
  EXPECT_EQ(after_end, 0);
  EXPECT_TRUE(voice.silent());
}

} // namespace
