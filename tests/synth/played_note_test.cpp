// A note played on the keyboard while the program's tune plays, through the
// music library's own output on SDL's disk driver: the recording holds both,
// the tune ducked under the note and back, whole, after it.
#include "musiclib/music.h"
#include "musiclib/tune.h"
#include "synth/keyboard.h"
#include "synth/pitch.h"

#include "tests/musiclib/modules.h"
#include "tests/musiclib/pcm.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>
#include <unistd.h>

namespace {

constexpr BuildValues kBuild{15,   0.6,   1e-5, 10000, 1000, 0.352, 0.4987,
                             9100, 37500, 1600, 6000,  3900, 6154};

int render(void *keyboard, float *stereo, int frames) {
  return static_cast<synth::Keyboard *>(keyboard)->render(stereo, frames);
}

void sleep_ms(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

int largest_step(const Pcm &pcm, std::size_t first, std::size_t last) {
  int largest = 0;
  for (std::size_t i = 2 * first + 2; i < 2 * last; ++i) {
    largest = std::max(largest, std::abs(pcm[i] - pcm[i - 2]));
  }
  return largest;
}

TEST(PlayedNote, TheTuneIsDuckedUnderTheNoteAndComesBackWhole) {
  const std::vector<std::uint8_t> tune = read_tune("main.mod");
  ASSERT_FALSE(tune.empty());
  const std::string recording =
      testing::TempDir() + "played-note-" + std::to_string(getpid()) + ".s16";
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", recording.c_str(), 1);
  ASSERT_NE(MUSIC_Init(-1, kRate, 16), 0);
  ASSERT_NE(MUSIC_MusicLoad(1, tune.data(), 0, static_cast<int>(tune.size()), 4), 0);
  ASSERT_NE(MUSIC_MusicPlay(), 0);
  synth::Keyboard keyboard({{kBuild}, 0, synth::Wave::sine, kRate});
  ASSERT_NE(MUSIC_SoundAttach(render, &keyboard), 0);
  sleep_ms(400);
  const auto press = [](void *k) {
    static_cast<synth::Keyboard *>(k)->press(1, synth::note_frequency(synth::kDefaultNote));
  };
  const auto release = [](void *k) { static_cast<synth::Keyboard *>(k)->release(1); };
  ASSERT_NE(MUSIC_SoundChange(press, &keyboard), 0);
  sleep_ms(300);
  ASSERT_NE(MUSIC_SoundChange(release, &keyboard), 0);
  sleep_ms(1500);
  MUSIC_Free();
  const Pcm pcm = read_pcm_file(recording);
  std::filesystem::remove(recording);

  // The tune alone, as it was played: faded in over its first 10 ms.
  musiclib::TunePtr alone_tune = musiclib::decode_tune(tune.data(), tune.size(), true);
  const std::size_t sounding = first_sounding_frame(pcm);
  ASSERT_GT(frame_count(pcm), sounding + kFramesPerSecond * 3 / 2);
  const std::size_t length = frame_count(pcm) - sounding;
  Pcm alone(2 * length);
  musiclib::render_tune(*alone_tune, kRate, alone.data(), length);
  const std::size_t ramp = kRate / 100;
  for (std::size_t i = 0; i < 2 * ramp; ++i) {
    alone[i] =
        static_cast<std::int16_t>(alone[i] * static_cast<int>(i / 2) / static_cast<int>(ramp));
  }
  // The ramp's first frame is silent: the tune starts there or just before.
  std::size_t start = sounding;
  while (start > 0 &&
         !std::equal(alone.begin(), alone.begin() + 2 * ramp, pcm.begin() + 2 * start)) {
    --start;
  }
  ASSERT_GT(start, 0u) << "the recording does not start with the tune";

  // Where the note starts and where the tune is itself again.
  std::size_t note = 0;
  while (note < length && pcm[2 * (start + note)] == alone[2 * note]) {
    ++note;
  }
  // (The last 100 ms hold the fade-out of MUSIC_Free.)
  const std::size_t end = length - kFramesPerSecond / 10;
  std::size_t back = end;
  while (back > note && pcm[2 * (start + back - 1)] == alone[2 * (back - 1)] &&
         pcm[2 * (start + back) - 1] == alone[2 * back - 1]) {
    --back;
  }
  EXPECT_GT(note, kFramesPerSecond / 4) << "the tune plays untouched before the key";
  EXPECT_LT(note, kFramesPerSecond * 3 / 4);
  EXPECT_LT(back, end - kFramesPerSecond / 4) << "the tune is back, whole, after the note";

  // Held, the note is heard over a tune at a quarter of its level: what is
  // left once the tune's share is taken away is the note alone.
  const std::size_t held = note + kFramesPerSecond / 10, span = kFramesPerSecond / 10;
  double tune_energy = 0, shared = 0;
  for (std::size_t i = 2 * held; i < 2 * (held + span); ++i) {
    tune_energy += static_cast<double>(alone[i]) * alone[i];
    shared += static_cast<double>(alone[i]) * pcm[2 * start + i];
  }
  EXPECT_NEAR(shared / tune_energy, 0.25, 0.1) << "the tune's gain under the note";
  EXPECT_GT(rms(pcm, start + held, span), 1000) << "the note is heard";

  // No jump from one sample to the next beyond the tune's own and the
  // note's own (a 220 Hz sine at a quarter of full scale: 2 pi 220 / 44100 / 4).
  const int note_step = static_cast<int>(32767 * 0.25 * 2 * 3.1416 * 220 / kRate) + 2;
  EXPECT_LE(largest_step(pcm, start, start + length), largest_step(alone, 0, length) + note_step);
}

} // namespace
