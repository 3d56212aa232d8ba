// The caller's sound mixed over the tune: the tune ducked while the sound
// sounds and brought back smoothly, the sound added as it is.
#include "musiclib/playback.h"

#include "tests/musiclib/modules.h"
#include "tests/musiclib/pcm.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

using musiclib::Playback;

// A sound of fixed level that lasts a number of frames.
struct TestSound {
  float level = 0;
  long frames_left = 0;

  static int render(void *context, float *stereo, int frames) {
    auto &sound = *static_cast<TestSound *>(context);
    const bool sounds = sound.frames_left > 0;
    for (int i = 0; sounds && i < 2 * frames; ++i) {
      stereo[i] += sound.level;
    }
    sound.frames_left = std::max(0L, sound.frames_left - frames);
    return sounds;
  }
};

class SoundMix : public testing::Test {
protected:
  // The tiny module, faded in and playing at full level, and a second copy
  // at the same place to compare with.
  void play_tune() {
    bytes = make_tiny_module();
    playback.tune = musiclib::decode_tune(bytes.data(), bytes.size(), true);
    reference = musiclib::decode_tune(bytes.data(), bytes.size(), true);
    ASSERT_TRUE(musiclib::start(playback));
    mix(kRate / 10);
    Pcm skipped(2 * kRate / 10);
    musiclib::render_tune(*reference, kRate, skipped.data(), kRate / 10);
  }

  Pcm mix(std::size_t frames) {
    Pcm pcm;
    for (std::size_t done = 0; done < frames; done += 1024) {
      Pcm part(2 * std::min<std::size_t>(1024, frames - done), 12345);
      musiclib::mix(playback, part.data(), frame_count(part));
      pcm.insert(pcm.end(), part.begin(), part.end());
    }
    return pcm;
  }

  Pcm tune_alone(std::size_t frames) {
    Pcm pcm(2 * frames);
    musiclib::render_tune(*reference, kRate, pcm.data(), frames);
    return pcm;
  }

  static int largest_step(const Pcm &pcm) {
    int largest = 0;
    for (std::size_t i = 2; i < pcm.size(); ++i) {
      largest = std::max(largest, std::abs(pcm[i] - pcm[i - 2]));
    }
    return largest;
  }

  std::vector<std::uint8_t> bytes;
  Playback playback = musiclib::make_playback(kRate);
  musiclib::TunePtr reference;
  TestSound sound;
};

TEST_F(SoundMix, TheTuneIsDuckedUnderTheSoundAndComesBackSmoothly) {
  play_tune();
  sound.frames_left = kRate / 5; // silent, but sounding: only the ducking is heard
  playback.sound = TestSound::render;
  playback.sound_context = &sound;
  const std::size_t length = kRate;
  const Pcm mixed = mix(length);
  const Pcm alone = tune_alone(length);

  // The tune's gain, frame by frame, where the tune is loud enough to tell.
  std::vector<double> gains;
  double largest_change = 0;
  for (std::size_t frame = 0; frame < length; ++frame) {
    if (std::abs(alone[2 * frame]) < 2000) {
      continue;
    }
    const double gain = static_cast<double>(mixed[2 * frame]) / alone[2 * frame];
    if (!gains.empty()) {
      largest_change = std::max(largest_change, std::abs(gain - gains.back()));
    }
    gains.push_back(gain);
  }
  const auto gain_at = [&](double seconds) {
    const auto frame = static_cast<std::size_t>(seconds * kRate);
    for (std::size_t f = frame; f < length; ++f) {
      if (std::abs(alone[2 * f]) >= 2000) {
        return static_cast<double>(mixed[2 * f]) / alone[2 * f];
      }
    }
    return std::nan("");
  };
  EXPECT_NEAR(gain_at(0.031), musiclib::kDuckedLevel, 0.01) << "ducked within 30 ms";
  EXPECT_NEAR(gain_at(0.19), musiclib::kDuckedLevel, 0.01) << "ducked while it sounds";
  EXPECT_GT(gain_at(0.35), 0.4) << "on its way back";
  EXPECT_LT(gain_at(0.35), 0.9) << "smoothly, not at once";
  // Back, untouched, once the sound has stopped for 300 ms.
  const std::size_t back = (kRate / 5 / 1024 + 1) * 1024 + kRate * 3 / 10 + 1;
  EXPECT_TRUE(std::equal(mixed.begin() + 2 * back, mixed.end(), alone.begin() + 2 * back));
  // No step in the level, and no sample-to-sample jump the tune has not.
  EXPECT_LT(largest_change, 0.01);
  EXPECT_LE(largest_step(mixed), largest_step(alone));
}

TEST_F(SoundMix, TheSoundIsHeardOverTheTuneOrAlone) {
  sound = {0.1f, kRate};
  playback.sound = TestSound::render;
  playback.sound_context = &sound;
  // Nothing loaded: the sound alone.
  EXPECT_EQ(mix(2048), Pcm(2 * 2048, 3277));

  // Over the tune, fully ducked.
  play_tune();
  const Pcm mixed = mix(4096);
  const Pcm alone = tune_alone(4096);
  for (std::size_t i = 2 * 2048; i < mixed.size(); ++i) {
    ASSERT_NEAR(mixed[i], alone[i] * musiclib::kDuckedLevel + 3277, 1) << i;
  }
}

TEST_F(SoundMix, ALoudSumIsClippedNotWrapped) {
  sound = {2.0f, kRate};
  playback.sound = TestSound::render;
  playback.sound_context = &sound;
  EXPECT_EQ(mix(100), Pcm(2 * 100, 32767));
  sound.level = -2.0f;
  EXPECT_EQ(mix(100), Pcm(2 * 100, -32768));
}

} // namespace
