// The tune rendered ahead of the output in long chunks: what the audio thread
// mixes must still be, sample for sample, the tune rendered straight through,
// whatever the buffers' sizes and wherever a chunk ends, and a new tune must
// be heard from the next buffer, not after what was rendered of the old one.
#include "musiclib/playback.h"

#include "tests/musiclib/modules.h"
#include "tests/musiclib/pcm.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>

namespace {

using musiclib::Playback;

// Buffer sizes an output may ask for, from a few frames to more than a chunk
// (8820 frames at this rate), so that chunks end at every place in a buffer.
constexpr std::size_t kBufferSizes[] = {1024, 1024, 7, 3000, 441, 8820, 9001, 1, 2048};

// Longer than the ramps, shorter than a chunk.
constexpr std::size_t kPastTheFadeIn = 1000;

class TuneAhead : public testing::Test {
protected:
  void play(const std::string &name) {
    bytes = read_tune(name);
    ASSERT_FALSE(bytes.empty()) << "missing tune " << name;
    playback = musiclib::make_playback(kRate);
    musiclib::swap_tune(playback, musiclib::decode_tune(bytes.data(), bytes.size(), true));
    reference = musiclib::decode_tune(bytes.data(), bytes.size(), true);
    ASSERT_TRUE(musiclib::start(playback));
    // Past the fade-in, the mix is the tune itself.
    mix(kPastTheFadeIn);
    skip(kPastTheFadeIn);
  }

  // The next `frames` frames of the mix, in buffers of the sizes above.
  Pcm mix(std::size_t frames) {
    Pcm pcm;
    for (std::size_t done = 0, i = 0; done < frames; ++i) {
      const std::size_t size = std::min(kBufferSizes[i % std::size(kBufferSizes)], frames - done);
      Pcm part(2 * size, 12345); // anything the mix leaves unwritten shows up
      musiclib::mix(playback, part.data(), size);
      pcm.insert(pcm.end(), part.begin(), part.end());
      done += size;
    }
    return pcm;
  }

  // The next `frames` frames of the reference, rendered in one go.
  Pcm straight(std::size_t frames) {
    Pcm pcm(2 * frames);
    pcm.resize(2 * musiclib::render_tune(*reference, kRate, pcm.data(), frames));
    return pcm;
  }

  void skip(std::size_t frames) { straight(frames); }

  std::vector<std::uint8_t> bytes;
  Playback playback;
  musiclib::TunePtr reference;
};

TEST_F(TuneAhead, EveryFrameComesOnceInOrderAcrossManyChunks) {
  for (const char *name : {"main.mod", "level2.it"}) {
    SCOPED_TRACE(name);
    play(name);
    const std::size_t frames = 3 * kFramesPerSecond + 123; // about 15 chunks
    EXPECT_EQ(mix(frames), straight(frames));
  }
}

// Stopping keeps what was rendered ahead: starting again goes on from the
// frame where the fade-out ended, as the tune rendered straight would.
TEST_F(TuneAhead, AStopAndStartMidChunkGoOnFromWhereTheFadeOutEnded) {
  play("main.mod");
  EXPECT_EQ(mix(5000), straight(5000));
  musiclib::begin_stop(playback);
  mix(2048); // 10 ms of fade-out, then silence: the tune moves on by the fade only
  ASSERT_TRUE(musiclib::is_silent(playback));
  skip(kRate / 100);
  ASSERT_TRUE(musiclib::start(playback));
  mix(kRate / 100);
  skip(kRate / 100);
  EXPECT_EQ(mix(2 * kFramesPerSecond), straight(2 * kFramesPerSecond));
}

TEST_F(TuneAhead, ANewTuneIsHeardFromItsStartInTheNextBuffer) {
  play("main.mod");
  mix(3000); // a chunk's worth of the old tune is still ahead
  const std::vector<std::uint8_t> other = read_tune("level2.it");
  musiclib::TunePtr old =
      musiclib::swap_tune(playback, musiclib::decode_tune(other.data(), other.size(), true));
  ASSERT_NE(old, nullptr);
  reference = musiclib::decode_tune(other.data(), other.size(), true);
  EXPECT_EQ(mix(kFramesPerSecond), straight(kFramesPerSecond));
}

// A tune that does not loop ends on the same frame as its straight render,
// falls silent, and starts again from its beginning.
TEST_F(TuneAhead, ATuneEndsOnItsLastFrameAndStartsAgainFromItsBeginning) {
  bytes = make_tiny_module();
  playback = musiclib::make_playback(kRate);
  musiclib::swap_tune(playback, musiclib::decode_tune(bytes.data(), bytes.size(), false));
  reference = musiclib::decode_tune(bytes.data(), bytes.size(), false);
  Pcm expected = straight(10 * kFramesPerSecond);
  ASSERT_GT(frame_count(expected), kFramesPerSecond);
  const int ramp = kRate / 100;
  for (int frame = 0; frame < ramp; ++frame) {
    for (int channel = 0; channel < 2; ++channel) {
      expected[2 * frame + channel] =
          static_cast<std::int16_t>(expected[2 * frame + channel] * frame / ramp);
    }
  }
  const std::size_t played = frame_count(expected) + kFramesPerSecond / 10;
  expected.resize(2 * played, 0);

  ASSERT_TRUE(musiclib::start(playback));
  EXPECT_EQ(mix(played), expected);
  EXPECT_TRUE(musiclib::is_silent(playback));
  musiclib::rewind_tune(*reference);
  ASSERT_TRUE(musiclib::start(playback));
  mix(kPastTheFadeIn);
  skip(kPastTheFadeIn);
  EXPECT_EQ(mix(kFramesPerSecond), straight(kFramesPerSecond));
}

} // namespace
