// Decoding and rendering one module, without any audio output.
#include "musiclib/tune.h"

#include "tests/musiclib/modules.h"
#include "tests/musiclib/pcm.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using musiclib::decode_tune;
using musiclib::render_tune;
using musiclib::TunePtr;

// Allocates two samples per requested frame, then shrinks to the frame count render_tune returns;
// asking for 1000 frames when 300 remain leaves 600 samples, and an ended tune leaves an empty
// Pcm.
Pcm render_frames(musiclib::Tune &tune, std::size_t frames) {
  Pcm pcm(2 * frames);
  pcm.resize(2 * render_tune(tune, kRate, pcm.data(), frames));
  return pcm;
}

// Looping is the default, so tests that only check decoding or early samples get a tune that keeps
// playing.
TunePtr decode(const std::vector<std::uint8_t> &bytes, bool loop = true) {
  return decode_tune(bytes.data(), bytes.size(), loop);
}

class RealTune : public testing::TestWithParam<std::string> {};

TEST_P(RealTune, DecodesAndSoundsFromTheStart) {
  const std::vector<std::uint8_t> bytes = read_tune(GetParam());
  ASSERT_FALSE(bytes.empty()) << "missing tune " << GetParam();
  TunePtr tune = decode(bytes);
  ASSERT_NE(tune, nullptr);
  const Pcm pcm = render_frames(*tune, 2 * kFramesPerSecond);
  ASSERT_EQ(frame_count(pcm), 2 * kFramesPerSecond);
  // An RMS above 500 over the first two seconds requires real sound from the start, not just
  // silence of the right length.
  EXPECT_GT(rms(pcm, 0, 2 * kFramesPerSecond), 500.0);
}

TEST_P(RealTune, TruncatedInsideItsHeaderIsRejected) {
  const std::vector<std::uint8_t> bytes = read_tune(GetParam());
  // Requiring more than 64 bytes ensures that each prefix below is shorter than the whole file, so
  // every prefix really is truncated.
  ASSERT_GT(bytes.size(), 64u);
  for (std::size_t length : {std::size_t{1}, std::size_t{16}, std::size_t{64}}) {
    // Keeps only the first `length` bytes (1, 16 or 64); the cast matches the iterator's signed
    // difference type.
    const std::vector<std::uint8_t> head(bytes.begin(), bytes.begin() + static_cast<long>(length));
    EXPECT_EQ(decode(head), nullptr) << length << " bytes";
  }
}

INSTANTIATE_TEST_SUITE_P(ProgramTunes, RealTune, testing::Values("main.mod", "level2.it"),
                         [](const auto &info) {
                           // Names each instance after the file name up to its first dot
                           // ("main.mod" becomes "main"), because googletest parameter names may
                           // not contain a dot.
                           return info.param.substr(0, info.param.find('.'));
                         });

TEST(Tune, TinyModuleSoundsWithoutAGap) {
  TunePtr tune = decode(make_tiny_module());
  ASSERT_NE(tune, nullptr);
  const Pcm pcm = render_frames(*tune, kFramesPerSecond);
  ASSERT_EQ(frame_count(pcm), kFramesPerSecond);
  EXPECT_GT(rms(pcm, 0, kFramesPerSecond), 1000.0);
  // Measured from the first frame that sounds, so silence before the first note does not count; a
  // quiet run of 64 frames or more fails the test.
  EXPECT_LT(longest_quiet_run(pcm, first_sounding_frame(pcm), 0), 64u);
}

TEST(Tune, BytesThatAreNotAModuleAreRejected) {
  const std::string text = "Ceci n'est pas un module, juste du texte.";
  std::vector<std::uint8_t> noise(8192);
  // A fixed seed gives the same noise bytes on every run, so any failure can be reproduced.
  std::uint32_t state = 12345;
  for (std::uint8_t &byte : noise) {
    state = state * 1103515245u + 12345u;
    // Takes the top eight bits of the state, because the low bits of this kind of generator repeat
    // with short periods.
    byte = static_cast<std::uint8_t>(state >> 24);
  }
  const std::vector<std::uint8_t> zeros(4096, 0);
  const std::vector<std::vector<std::uint8_t>> cases = {
      {}, {0}, {text.begin(), text.end()}, noise, zeros};
  for (const auto &bytes : cases) {
    EXPECT_EQ(decode_tune(bytes.data(), bytes.size(), true), nullptr) << bytes.size() << " bytes";
  }
  // A null pointer with a zero size must be rejected too, not read.
  EXPECT_EQ(decode_tune(nullptr, 0, true), nullptr);
}

TEST(Tune, SameBytesRenderTheSameSamplesEveryTime) {
  const std::vector<std::uint8_t> bytes = read_tune("main.mod");
  ASSERT_FALSE(bytes.empty());
  TunePtr first = decode(bytes);
  TunePtr second = decode(bytes);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  // Two tunes decoded from the same bytes must give identical samples, so rendering depends only
  // on the bytes and not on other state.
  EXPECT_EQ(render_frames(*first, kFramesPerSecond), render_frames(*second, kFramesPerSecond));
}

TEST(Tune, RenderingInSmallBuffersGivesTheSameSamples) {
  const std::vector<std::uint8_t> bytes = read_tune("level2.it");
  ASSERT_FALSE(bytes.empty());
  TunePtr whole = decode(bytes);
  TunePtr pieces = decode(bytes);
  const Pcm expected = render_frames(*whole, kFramesPerSecond);
  Pcm pieced;
  // `done` counts frames actually rendered; the last request is cut to what is left, so if 400
  // frames remain it asks for 400, not 1000.
  for (std::size_t done = 0; done < kFramesPerSecond;) {
    const Pcm piece = render_frames(*pieces, std::min<std::size_t>(1000, kFramesPerSecond - done));
    pieced.insert(pieced.end(), piece.begin(), piece.end());
    done += frame_count(piece);
    // Placed after the counters so that a render that stops producing frames ends the test instead
    // of looping forever.
    ASSERT_FALSE(piece.empty());
  }
  EXPECT_EQ(pieced, expected);
}

// The tiny module's one pattern lasts 64 rows at 6 ticks of 20 ms: 7.68 s,
// and libopenmpt renders a short tail after the last row.
TEST(Tune, OnlyALoopingTunePlaysPastItsEnd) {
  const std::size_t ten_seconds = 10 * kFramesPerSecond;
  TunePtr once = decode(make_tiny_module(), false);
  TunePtr looping = decode(make_tiny_module(), true);
  const std::size_t rendered_once = frame_count(render_frames(*once, ten_seconds));
  // The non-looping render must cover at least the pattern's 7.68 s and stop before 8 s, which
  // leaves room for the tail.
  EXPECT_GE(rendered_once, 7.68 * kRate);
  EXPECT_LE(rendered_once, 8 * kFramesPerSecond);
  // A looping tune fills every requested frame, so all ten seconds come back.
  EXPECT_EQ(frame_count(render_frames(*looping, ten_seconds)), ten_seconds);
}

TEST(Tune, RewindStartsAnEndedTuneAgain) {
  TunePtr tune = decode(make_tiny_module(), false);
  const Pcm opening = render_frames(*tune, kFramesPerSecond);
  // Ten more seconds runs well past the 7.68 s pattern, so the tune ends here.
  render_frames(*tune, 10 * kFramesPerSecond);
  // Once the tune has ended, a one-frame request returns nothing.
  ASSERT_TRUE(render_frames(*tune, 1).empty());
  musiclib::rewind_tune(*tune);
  // After a rewind the first second must match the samples rendered before the tune ended.
  EXPECT_EQ(render_frames(*tune, kFramesPerSecond), opening);
}

} // namespace
