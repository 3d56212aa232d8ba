// Four voices from keys held down, played by a monkey: no click, no stuck
// note, never more than four voices.

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <random>
#include <vector>

#include "synth/keyboard.h"
#include "synth/pitch.h"

namespace {

constexpr int kRate = 48000;
constexpr BuildValues kBuild{15,   0.6,   1e-5, 10000, 1000, 0.352, 0.4987,
                             9100, 37500, 1600, 6000,  3900, 6154};

// The formulas' envelope unless a 555 is named: then the circuit's.
synth::Keyboard sine_keyboard(const TimerModel *model = nullptr) {
  return synth::Keyboard({{kBuild, model}, 0, synth::Wave::sine, kRate});
}

std::vector<float> render(synth::Keyboard &keyboard, int frames, bool *sounds = nullptr) {
  std::vector<float> stereo(2 * static_cast<std::size_t>(frames));
  const bool heard = keyboard.render(stereo.data(), frames);
  if (sounds) {
    *sounds = heard;
  }
  return stereo;
}

TEST(Keyboard, AKeyPlaysWhileHeldAndFadesOutOnRelease) {
  synth::Keyboard keyboard = sine_keyboard();
  bool sounds = true;
  render(keyboard, 480, &sounds);
  EXPECT_FALSE(sounds) << "nothing before a key";
  keyboard.press(7, 440);
  const std::vector<float> held = render(keyboard, kRate / 2, &sounds);
  EXPECT_TRUE(sounds);
  EXPECT_EQ(held[0], 0) << "the attack starts from an empty capacitor";
  EXPECT_GT(*std::max_element(held.begin(), held.end()), 0.2);
  EXPECT_EQ(keyboard.keys_down(), 1);
  keyboard.release(7);
  EXPECT_EQ(keyboard.keys_down(), 0);
  render(keyboard, kRate / 2, &sounds);
  EXPECT_FALSE(sounds) << "the release has died away";
  EXPECT_FALSE(keyboard.latest_volts());
}

// With a real 555, C stays on D3's drop once the release is over; the voice's
// amplifier then shuts, over 10 ms, and the voice is free again. Its next
// key starts the attack from where C stands, not from 0 V.
TEST(Keyboard, ARealVoiceShutsOnD3sDropAndStartsFromThereAgain) {
  synth::Keyboard keyboard = sine_keyboard(timer_model("ne555"));
  keyboard.press(7, 440);
  render(keyboard, kRate / 2);
  keyboard.release(7);
  bool sounds = true;
  const std::vector<float> released = render(keyboard, kRate, &sounds);
  EXPECT_FALSE(sounds) << "the amplifier has shut";
  EXPECT_FALSE(keyboard.latest_volts());
  EXPECT_EQ(released.back(), 0);
  keyboard.press(8, 440);
  const std::optional<double> from = keyboard.latest_volts();
  ASSERT_TRUE(from);
  EXPECT_GT(*from, 0.1) << "C was left on D3's drop";
  EXPECT_LT(*from, 0.6);
}

TEST(Keyboard, ANewKeyTakesAReleasedVoiceBeforeAHeldOneAndFourNeverClip) {
  synth::Keyboard keyboard = sine_keyboard();
  for (int key = 0; key < 4; ++key) {
    keyboard.press(key, synth::note_frequency(60 + key));
    render(keyboard, kRate / 10);
  }
  keyboard.release(2);
  render(keyboard, kRate / 100); // still sounding: its voice is not free
  keyboard.press(4, synth::note_frequency(64));
  EXPECT_EQ(keyboard.keys_down(), 4) << "the fifth key took the released voice";
  for (const int key : {0, 1, 3, 4}) {
    keyboard.release(key);
    keyboard.press(key, synth::note_frequency(60 + key));
  }
  EXPECT_EQ(keyboard.keys_down(), 4) << "each key found its voice again";
  keyboard.press(5, synth::note_frequency(65)); // all held: one gives way
  EXPECT_EQ(keyboard.keys_down(), 4);
  const std::vector<float> four = render(keyboard, kRate);
  for (const float sample : four) {
    ASSERT_LE(std::abs(sample), 1.0f);
  }
}

// Keys pressed and released in random orders, a few at a time, between
// buffers of random sizes: every sample stays within reach of the last one
// (a sine of at most 1 kHz moves by less than 0.14 a sample at 4 x 0.25),
// and once every key is up the sound dies away.
void monkey_plays(synth::Keyboard keyboard, int steps) {
  std::mt19937 random(21);
  std::uniform_int_distribution<int> key_of(0, 9), frames_of(1, 2000), action_of(0, 2);
  float last = 0;
  double largest_jump = 0;
  for (int step = 0; step < steps; ++step) {
    const int key = key_of(random);
    if (action_of(random) == 0) {
      keyboard.release(key);
    } else {
      keyboard.press(key, synth::note_frequency(57 + key));
    }
    ASSERT_LE(keyboard.keys_down(), synth::kKeyboardVoices);
    for (const float sample : render(keyboard, frames_of(random))) {
      largest_jump = std::max(largest_jump, static_cast<double>(std::abs(sample - last)));
      last = sample;
    }
  }
  EXPECT_LT(largest_jump, 0.14);
  keyboard.release_all();
  EXPECT_EQ(keyboard.keys_down(), 0);
  bool sounds = true;
  render(keyboard, kRate, &sounds);
  EXPECT_FALSE(sounds) << "a note is stuck";
}

TEST(Keyboard, AMonkeyLeavesNoClickAndNoStuckNote) {
  monkey_plays(sine_keyboard(), 2000);
  // A real 555's release stalls on D3's drop: the amplifier shuts it out,
  // without a click. (Fewer steps: the circuit is slower to follow.)
  SCOPED_TRACE("ne555");
  monkey_plays(sine_keyboard(timer_model("ne555")), 500);
}

} // namespace
