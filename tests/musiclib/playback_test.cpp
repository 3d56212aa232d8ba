// What the audio thread mixes: a tune, faded in and out by short linear ramps.
// Each case compares the mix, sample by sample, with a plain render of a second
// copy of the same tune.
#include "musiclib/playback.h"

#include "tests/musiclib/modules.h"
#include "tests/musiclib/pcm.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using musiclib::Playback;

// 441 frames, 10 ms at this rate: the length of each fade ramp.
constexpr std::size_t kRampFrames = kRate / 100;

class PlaybackTest : public testing::Test {
protected:
  // Two independent decodes of the same bytes: the playback's copy is advanced by mix, the
  // reference only by expected, so they stay at the same place when the test mixes and expects the
  // same frame counts.
  void load(bool loop = true) {
    bytes = make_tiny_module();
    playback = musiclib::make_playback(kRate);
    playback.tune = musiclib::decode_tune(bytes.data(), bytes.size(), loop);
    reference = musiclib::decode_tune(bytes.data(), bytes.size(), loop);
    ASSERT_NE(playback.tune, nullptr);
  }

  Pcm mix(std::size_t frames) {
    Pcm pcm(2 * frames, 12345); // anything the mix leaves unwritten shows up
    musiclib::mix(playback, pcm.data(), frames);
    return pcm;
  }

  // The next `frames` of the reference tune, scaled frame by frame by a level
  // that starts at `level` and steps by `step` until it reaches 0 or full.
  Pcm expected(std::size_t frames, int level, int step) {
    Pcm pcm(2 * frames);
    // Shrinks to the frames the reference really rendered, so a tune that ends early leaves no
    // stale samples.
    pcm.resize(2 * musiclib::render_tune(*reference, kRate, pcm.data(), frames));
    for (std::size_t frame = 0; frame < frame_count(pcm); ++frame) {
      if (level < 0) {
        level = 0;
      }
      if (level > static_cast<int>(kRampFrames)) {
        level = static_cast<int>(kRampFrames);
      }
      for (int channel = 0; channel < 2; ++channel) {
        std::int16_t &sample = pcm[2 * frame + channel];
        // Integer scaling that truncates toward zero: at level 100 a sample of 1000 becomes 1000 *
        // 100 / 441 = 226.
        sample = static_cast<std::int16_t>(sample * level / static_cast<int>(kRampFrames));
      }
      level += step;
    }
    // Frames past the tune's end are expected to be silence.
    pcm.resize(2 * frames, 0);
    return pcm;
  }

  std::vector<std::uint8_t> bytes;
  Playback playback;
  musiclib::TunePtr reference;
};

TEST_F(PlaybackTest, NothingLoadedIsSilenceAndCannotStart) {
  Playback empty = musiclib::make_playback(kRate);
  Pcm pcm(2 * 512, 7);
  musiclib::mix(empty, pcm.data(), 512);
  // With no tune, mix still writes every sample, overwriting the 7s with zeros.
  EXPECT_EQ(pcm, Pcm(2 * 512, 0));
  EXPECT_FALSE(musiclib::start(empty));
  EXPECT_TRUE(musiclib::is_silent(empty));
}

TEST_F(PlaybackTest, LoadedButNotStartedIsSilenceAndDoesNotAdvance) {
  load();
  EXPECT_EQ(mix(1024), Pcm(2 * 1024, 0));
  ASSERT_TRUE(musiclib::start(playback));
  // The expected fade starts at the reference's first frame, so the 1024 silent frames mixed
  // before start did not move the tune.
  EXPECT_EQ(mix(2048), expected(2048, 0, 1));
}

TEST_F(PlaybackTest, StartFadesInOverTenMillisecondsThenPlaysUntouched) {
  load();
  ASSERT_TRUE(musiclib::start(playback));
  // Buffers of odd sizes: the ramp carries across them.
  Pcm mixed;
  // The sizes sum to 3431 frames, and the 441-frame ramp ends partway through the third buffer.
  for (std::size_t frames : {100u, 300u, 1024u, 7u, 2000u}) {
    const Pcm part = mix(frames);
    mixed.insert(mixed.end(), part.begin(), part.end());
  }
  EXPECT_EQ(mixed, expected(frame_count(mixed), 0, 1));
  EXPECT_FALSE(musiclib::is_silent(playback));
}

TEST_F(PlaybackTest, StartWhilePlayingChangesNothing) {
  load();
  musiclib::start(playback);
  const Pcm before = mix(3000);
  ASSERT_TRUE(musiclib::start(playback));
  Pcm mixed = before;
  const Pcm after = mix(3000);
  mixed.insert(mixed.end(), after.begin(), after.end());
  // One unbroken ramp from frame 0: the second start neither restarts the fade nor skips ahead.
  EXPECT_EQ(mixed, expected(6000, 0, 1));
}

TEST_F(PlaybackTest, StopFadesOutOverTenMillisecondsThenIsSilent) {
  load();
  musiclib::start(playback);
  EXPECT_EQ(mix(2000), expected(2000, 0, 1));
  musiclib::begin_stop(playback);
  EXPECT_FALSE(musiclib::is_silent(playback));
  // The level falls from 441 by one per frame and reaches 0 after 441 frames; the rest of the
  // buffer is silence.
  EXPECT_EQ(mix(1024), expected(1024, static_cast<int>(kRampFrames), -1));
  EXPECT_TRUE(musiclib::is_silent(playback));
  EXPECT_EQ(mix(1024), Pcm(2 * 1024, 0));
}

TEST_F(PlaybackTest, StopDuringTheFadeInTurnsBackFromWhereItWas) {
  load();
  musiclib::start(playback);
  EXPECT_EQ(mix(100), expected(100, 0, 1));
  musiclib::begin_stop(playback);
  // Turning back from level 100, the fade-out reaches 0 after 100 frames, not 441.
  EXPECT_EQ(mix(1024), expected(1024, 100, -1));
  EXPECT_TRUE(musiclib::is_silent(playback));
}

TEST_F(PlaybackTest, StartDuringTheFadeOutTurnsBackUp) {
  load();
  musiclib::start(playback);
  EXPECT_EQ(mix(2000), expected(2000, 0, 1));
  musiclib::begin_stop(playback);
  EXPECT_EQ(mix(200), expected(200, static_cast<int>(kRampFrames), -1));
  musiclib::start(playback);
  // 200 frames of fade-out leave the level at 441 - 200 = 241, and it climbs from there.
  EXPECT_EQ(mix(1024), expected(1024, static_cast<int>(kRampFrames) - 200, 1));
}

TEST_F(PlaybackTest, ATuneThatEndsFallsSilentAndStartsAgainFromItsBeginning) {
  load(false);
  musiclib::start(playback);
  const Pcm opening = mix(4096);
  // At most 400 buffers of 1024 frames, about 9.3 seconds, are given for the non-looping tune to
  // end.
  for (int buffer = 0; buffer < 400 && !musiclib::is_silent(playback); ++buffer) {
    mix(1024);
  }
  ASSERT_TRUE(musiclib::is_silent(playback));
  EXPECT_EQ(mix(1024), Pcm(2 * 1024, 0));
  ASSERT_TRUE(musiclib::start(playback));
  // Matching the first 4096 frames shows the ended tune was rewound before it played again.
  EXPECT_EQ(mix(4096), opening);
}

} // namespace
