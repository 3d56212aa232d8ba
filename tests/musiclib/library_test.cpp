// The six operations, playing through SDL's dummy driver (silent, real time) or
// its disk driver, whose recording of the stream is then examined.
#include "musiclib/music.h"

#include "musiclib/tune.h"

#include "tests/musiclib/modules.h"
#include "tests/musiclib/pcm.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kDefaultDevice = -1;
constexpr int kBits = 16;
constexpr int kFromMemory = 1;
constexpr int kLoop = 4;
// Loud enough that no stretch of near-silence or stray noise can pass for music.
constexpr double kMusicRms = 500.0;

int thread_count() {
  int count = 0;
  for ([[maybe_unused]] const auto &entry :
       std::filesystem::directory_iterator("/proc/self/task")) {
    ++count;
  }
  return count;
}

// A joined thread leaves /proc/self/task a moment after the join returns (the
// kernel reaps it after waking the joiner), so a count expected to fall is
// read again until it does, or two seconds pass.
int thread_count_settled_at(int expected) {
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(2);
  int count = thread_count();
  while (count != expected && std::chrono::steady_clock::now() < give_up) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    count = thread_count();
  }
  return count;
}

void sleep_ms(int milliseconds) {
  std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

int load(const std::vector<std::uint8_t> &bytes) {
  return MUSIC_MusicLoad(kFromMemory, bytes.data(), 0, static_cast<int>(bytes.size()), kLoop);
}

class Library : public testing::Test {
protected:
  void SetUp() override {
    threads_before = thread_count();
    unsetenv("SDL_DISKAUDIODELAY");
    use_driver("dummy");
  }

  void TearDown() override {
    MUSIC_Free();
    std::filesystem::remove(recording);
  }

  static void use_driver(const char *name) { setenv("SDL_AUDIODRIVER", name, 1); }

  // The next Init writes what it plays to a file, in real time.
  void record() {
    const testing::TestInfo *test = testing::UnitTest::GetInstance()->current_test_info();
    std::string name = test->name();
    std::replace(name.begin(), name.end(), '/', '-'); // parameterised tests
    recording = testing::TempDir() + "musiclib-" + name + "-" + std::to_string(getpid()) + ".s16";
    use_driver("disk");
    setenv("SDL_DISKAUDIOFILE", recording.c_str(), 1);
  }

  // Closes the library and returns what it played.
  Pcm stop_recording() {
    MUSIC_Free();
    return read_pcm_file(recording);
  }

  static int init() { return MUSIC_Init(kDefaultDevice, kRate, kBits); }

  int threads_before = 0;
  std::string recording;
};

TEST_F(Library, ReportsVersionTwo) { EXPECT_EQ(MUSIC_GetVersion(), 2); }

TEST_F(Library, InitOpensTheOutputAndFreeLeavesNoThreadBehind) {
  ASSERT_NE(init(), 0);
  EXPECT_GT(thread_count(), threads_before);
  EXPECT_NE(MUSIC_Free(), 0);
  EXPECT_EQ(thread_count_settled_at(threads_before), threads_before);
}

TEST_F(Library, InitWithoutAnyUsableOutputFailsAndLeavesTheLibraryUsable) {
  use_driver("no-such-audio-driver");
  EXPECT_EQ(init(), 0);
  EXPECT_EQ(thread_count_settled_at(threads_before), threads_before);
  EXPECT_EQ(MUSIC_Free(), 0);
  use_driver("dummy");
  EXPECT_NE(init(), 0);
}

TEST_F(Library, InitRefusesWhatItCannotOutput) {
  struct Case {
    int device, rate, bits;
  };
  const Case refused[] = {
      {kDefaultDevice, kRate, 8},
      {kDefaultDevice, kRate, 24},
      {kDefaultDevice, kRate, 0},
      {kDefaultDevice, 0, kBits},
      {kDefaultDevice, -44100, kBits},
      {kDefaultDevice, 4000, kBits},
      {kDefaultDevice, 400000, kBits},
      {-2, kRate, kBits},
      {1000, kRate, kBits},
  };
  for (const Case &c : refused) {
    EXPECT_EQ(MUSIC_Init(c.device, c.rate, c.bits), 0)
        << "device " << c.device << ", " << c.rate << " Hz, " << c.bits << " bits";
    EXPECT_EQ(thread_count_settled_at(threads_before), threads_before);
  }
  EXPECT_NE(init(), 0);
}

TEST_F(Library, SecondInitKeepsTheOutputAndAgreesOnlyToTheSameRequest) {
  ASSERT_NE(init(), 0);
  const int threads_playing = thread_count();
  EXPECT_NE(init(), 0);
  EXPECT_EQ(MUSIC_Init(kDefaultDevice, 48000, kBits), 0);
  EXPECT_EQ(thread_count(), threads_playing);
  const std::vector<std::uint8_t> tune = make_tiny_module();
  EXPECT_NE(load(tune), 0);
  EXPECT_NE(MUSIC_MusicPlay(), 0);
}

TEST_F(Library, NothingWorksBeforeInitAndNothingBreaks) {
  const std::vector<std::uint8_t> tune = make_tiny_module();
  EXPECT_EQ(load(tune), 0);
  EXPECT_EQ(MUSIC_MusicPlay(), 0);
  EXPECT_EQ(MUSIC_MusicFree(), 0);
  EXPECT_EQ(MUSIC_Free(), 0);
  EXPECT_EQ(MUSIC_Free(), 0);
  EXPECT_EQ(thread_count_settled_at(threads_before), threads_before);
}

TEST_F(Library, PlayWithNothingLoadedPlaysNothing) {
  ASSERT_NE(init(), 0);
  EXPECT_EQ(MUSIC_MusicPlay(), 0);
  EXPECT_EQ(MUSIC_MusicFree(), 0);
}

TEST_F(Library, LoadRefusesWhatIsNotAPlayableModuleAndStillPlaysAGoodOne) {
  const std::vector<std::uint8_t> tune = make_tiny_module();
  const std::vector<std::uint8_t> garbage(4096, 0x5A);
  const std::vector<std::uint8_t> truncated(tune.begin(), tune.begin() + 600);
  struct Case {
    const char *what;
    int source;
    const void *data;
    int offset, length;
  };
  const Case refused[] = {
      {"garbage", kFromMemory, garbage.data(), 0, static_cast<int>(garbage.size())},
      {"truncated", kFromMemory, truncated.data(), 0, static_cast<int>(truncated.size())},
      {"empty", kFromMemory, tune.data(), 0, 0},
      {"negative length", kFromMemory, tune.data(), 0, -1},
      {"negative offset", kFromMemory, tune.data() + 16, -16, static_cast<int>(tune.size())},
      {"null pointer", kFromMemory, nullptr, 0, 1084},
      {"from a file", 0, tune.data(), 0, static_cast<int>(tune.size())},
      {"unknown source", 2, tune.data(), 0, static_cast<int>(tune.size())},
  };
  record();
  ASSERT_NE(init(), 0);
  for (const Case &c : refused) {
    EXPECT_EQ(MUSIC_MusicLoad(c.source, c.data, c.offset, c.length, kLoop), 0) << c.what;
    EXPECT_EQ(MUSIC_MusicPlay(), 0) << c.what;
  }
  ASSERT_NE(load(tune), 0);
  ASSERT_NE(MUSIC_MusicPlay(), 0);
  sleep_ms(300);
  const Pcm pcm = stop_recording();
  EXPECT_GT(rms(pcm, first_sounding_frame(pcm), kFramesPerSecond / 4), kMusicRms);
}

TEST_F(Library, FailedLoadLeavesThePlayingTuneAlone) {
  const std::vector<std::uint8_t> tune = make_tiny_module();
  const std::vector<std::uint8_t> garbage(4096, 0x5A);
  record();
  ASSERT_NE(init(), 0);
  ASSERT_NE(load(tune), 0);
  ASSERT_NE(MUSIC_MusicPlay(), 0);
  sleep_ms(150);
  EXPECT_EQ(load(garbage), 0);
  sleep_ms(150);
  const Pcm pcm = stop_recording();
  const std::size_t start = first_sounding_frame(pcm);
  EXPECT_LT(longest_quiet_run(pcm, start, 0), 64u);
  EXPECT_GT(frame_count(pcm) - start, kFramesPerSecond / 4);
}

TEST_F(Library, LoadReadsFromTheOffsetAndKeepsNoHoldOnTheBytes) {
  std::vector<std::uint8_t> bytes(100, 0xEE);
  const std::vector<std::uint8_t> tune = make_tiny_module();
  bytes.insert(bytes.end(), tune.begin(), tune.end());
  record();
  ASSERT_NE(init(), 0);
  ASSERT_NE(MUSIC_MusicLoad(kFromMemory, bytes.data(), 100, static_cast<int>(tune.size()), kLoop),
            0);
  bytes.assign(bytes.size(), 0);
  bytes.clear();
  bytes.shrink_to_fit();
  ASSERT_NE(MUSIC_MusicPlay(), 0);
  sleep_ms(300);
  const Pcm pcm = stop_recording();
  EXPECT_GT(rms(pcm, first_sounding_frame(pcm), kFramesPerSecond / 4), kMusicRms);
}

TEST_F(Library, FreeThenInitAgainPlaysAgain) {
  const std::vector<std::uint8_t> tune = make_tiny_module();
  ASSERT_NE(init(), 0);
  ASSERT_NE(load(tune), 0);
  ASSERT_NE(MUSIC_MusicPlay(), 0);
  sleep_ms(50);
  EXPECT_NE(MUSIC_Free(), 0);
  EXPECT_EQ(MUSIC_Free(), 0);
  EXPECT_EQ(MUSIC_MusicPlay(), 0);
  EXPECT_EQ(thread_count_settled_at(threads_before), threads_before);

  record();
  ASSERT_NE(init(), 0);
  EXPECT_EQ(MUSIC_MusicPlay(), 0) << "the module went with the first output";
  ASSERT_NE(load(tune), 0);
  ASSERT_NE(MUSIC_MusicPlay(), 0);
  sleep_ms(300);
  const Pcm pcm = stop_recording();
  EXPECT_GT(rms(pcm, first_sounding_frame(pcm), kFramesPerSecond / 4), kMusicRms);
  EXPECT_EQ(thread_count_settled_at(threads_before), threads_before);
}

// The tiny module is a steady square wave: any cut from full volume to silence,
// or back, would show as a loud frame right beside the silence.
TEST_F(Library, PlayFadesInAndMusicFreeFadesOutThenReleasesOnce) {
  const std::vector<std::uint8_t> tune = make_tiny_module();
  record();
  ASSERT_NE(init(), 0);
  ASSERT_NE(load(tune), 0);
  ASSERT_NE(MUSIC_MusicPlay(), 0);
  sleep_ms(200);
  EXPECT_NE(MUSIC_MusicFree(), 0);
  EXPECT_EQ(MUSIC_MusicFree(), 0);
  EXPECT_EQ(MUSIC_MusicPlay(), 0);
  sleep_ms(200);
  const Pcm pcm = stop_recording();

  const std::size_t first_sound = first_sounding_frame(pcm);
  std::size_t last_sound = frame_count(pcm);
  while (last_sound > 0 && pcm[2 * last_sound - 2] == 0 && pcm[2 * last_sound - 1] == 0) {
    --last_sound;
  }
  ASSERT_GT(last_sound, first_sound + kFramesPerSecond / 10);
  EXPECT_GT(frame_count(pcm) - last_sound, kFramesPerSecond / 10) << "silent after MusicFree";

  const std::size_t edge = kRate / 400; // the first or last quarter of a 10 ms ramp
  const int full = peak(pcm, first_sound + kFramesPerSecond / 20, kFramesPerSecond / 20);
  EXPECT_GT(full, 4000);
  EXPECT_LT(peak(pcm, first_sound, edge), full / 3) << "no fade-in";
  EXPECT_LT(peak(pcm, last_sound - edge, edge), full / 3) << "no fade-out";
}

int threads_at_start = 0;
void fail_if_a_thread_is_left() {
  if (thread_count() != threads_at_start) {
    _exit(3);
  }
}

TEST_F(Library, ExitingWithoutFreeStopsTheMusicFirst) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const std::vector<std::uint8_t> tune = make_tiny_module();
  EXPECT_EXIT(
      {
        threads_at_start = thread_count();
        // Registered before Init, so it runs after anything Init registers.
        std::atexit(fail_if_a_thread_is_left);
        if (init() == 0 || load(tune) == 0 || MUSIC_MusicPlay() == 0) {
          _exit(4);
        }
        sleep_ms(50);
        std::exit(0);
      },
      testing::ExitedWithCode(0), "");
}

// A desktop session ends its programs with SIGTERM, and a terminal with
// SIGINT: playing music must not take those signals away from the program.
TEST_F(Library, TerminationSignalsStillEndAProcessThatPlays) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const std::vector<std::uint8_t> tune = make_tiny_module();
  for (const int signal : {SIGTERM, SIGINT}) {
    EXPECT_EXIT(
        {
          if (init() == 0 || load(tune) == 0 || MUSIC_MusicPlay() == 0) {
            _exit(4);
          }
          raise(signal);
          sleep_ms(2000);
          _exit(0);
        },
        testing::KilledBySignal(signal), "")
        << strsignal(signal);
  }
}

class EachTune : public Library, public testing::WithParamInterface<std::string> {};

TEST_P(EachTune, PlaysMusicNotSilence) {
  const std::vector<std::uint8_t> tune = read_tune(GetParam());
  ASSERT_FALSE(tune.empty()) << "missing tune " << GetParam();
  record();
  ASSERT_NE(init(), 0);
  ASSERT_NE(load(tune), 0);
  ASSERT_NE(MUSIC_MusicPlay(), 0);
  sleep_ms(1000);
  const Pcm pcm = stop_recording();
  const std::size_t start = first_sounding_frame(pcm);
  ASSERT_GT(frame_count(pcm), start + kFramesPerSecond * 3 / 4);
  EXPECT_GT(rms(pcm, start, kFramesPerSecond * 3 / 4), kMusicRms);
}

INSTANTIATE_TEST_SUITE_P(ProgramTunes, EachTune, testing::Values("main.mod", "level2.it"),
                         [](const auto &info) {
                           return info.param.substr(0, info.param.find('.'));
                         });

// The tune's first frames rendered on their own, faded in over 10 ms as the
// output starts a tune; fewer frames if it cannot be rendered.
Pcm faded_in_start(const std::vector<std::uint8_t> &tune, std::size_t frames) {
  musiclib::TunePtr alone = musiclib::decode_tune(tune.data(), tune.size(), true);
  Pcm expected(2 * frames);
  if (!alone || musiclib::render_tune(*alone, kRate, expected.data(), frames) != frames) {
    return {};
  }
  const std::size_t ramp = kRate / 100;
  for (std::size_t frame = 0; frame < ramp; ++frame) {
    for (std::size_t channel = 0; channel < 2; ++channel) {
      expected[2 * frame + channel] = static_cast<std::int16_t>(
          expected[2 * frame + channel] * static_cast<int>(frame) / static_cast<int>(ramp));
    }
  }
  return expected;
}

// The recording, from the first buffer after MUSIC_MusicPlay, must be exactly
// the tune rendered on its own and faded in: a second MUSIC_MusicPlay half-way
// through neither restarts it nor leaves a mark.
TEST_F(Library, PlayWhilePlayingGoesOnWithoutAMark) {
  const std::vector<std::uint8_t> tune = read_tune("main.mod");
  ASSERT_FALSE(tune.empty());
  record();
  ASSERT_NE(init(), 0);
  ASSERT_NE(load(tune), 0);
  ASSERT_NE(MUSIC_MusicPlay(), 0);
  sleep_ms(350);
  ASSERT_NE(MUSIC_MusicPlay(), 0);
  sleep_ms(350);
  const Pcm pcm = stop_recording();

  const std::size_t compared = kFramesPerSecond / 2;
  const Pcm expected = faded_in_start(tune, compared);
  ASSERT_EQ(frame_count(expected), compared);

  const std::size_t last_start = first_sounding_frame(pcm);
  ASSERT_GE(frame_count(pcm), last_start + compared);
  bool found = false;
  for (std::size_t start = 0; start <= last_start && !found; ++start) {
    found = std::equal(expected.begin(), expected.end(), pcm.begin() + 2 * start);
  }
  EXPECT_TRUE(found) << "the recording is not the tune played through";
}

// The playing tune is rendered ahead of the output: after a swap (free, load,
// play), none of what was rendered of the old tune may be heard; the new one
// starts from its first frame, faded in, right after a stretch of silence.
TEST_F(Library, ASwappedInTuneStartsFromItsBeginningWithNothingOfTheOldOne) {
  const std::vector<std::uint8_t> old_tune = read_tune("main.mod");
  const std::vector<std::uint8_t> new_tune = read_tune("level2.it");
  ASSERT_FALSE(old_tune.empty());
  ASSERT_FALSE(new_tune.empty());
  record();
  ASSERT_NE(init(), 0);
  ASSERT_NE(load(old_tune), 0);
  ASSERT_NE(MUSIC_MusicPlay(), 0);
  sleep_ms(300);
  ASSERT_NE(MUSIC_MusicFree(), 0);
  ASSERT_NE(load(new_tune), 0);
  ASSERT_NE(MUSIC_MusicPlay(), 0);
  sleep_ms(600); // the disk driver may record behind the clock on a busy machine
  const Pcm pcm = stop_recording();

  const std::size_t compared = kFramesPerSecond / 4;
  const Pcm expected = faded_in_start(new_tune, compared);
  ASSERT_EQ(frame_count(expected), compared);

  std::size_t start = first_sounding_frame(pcm) + 1;
  ASSERT_GE(frame_count(pcm), compared);
  while (start + compared <= frame_count(pcm) &&
         !std::equal(expected.begin(), expected.end(), pcm.begin() + 2 * start)) {
    ++start;
  }
  ASSERT_LE(start + compared, frame_count(pcm)) << "the new tune is not heard from its start";
  EXPECT_EQ(pcm[2 * start - 2], 0) << "something sounds right before the new tune";
  EXPECT_EQ(pcm[2 * start - 1], 0) << "something sounds right before the new tune";
}

// Swapping tunes the way the program does (free, load, play) while the music
// plays: every gap between two tunes stays short.
TEST_F(Library, SwappingTunesWhilePlayingLeavesOnlyShortGaps) {
  const std::vector<std::uint8_t> first = make_tiny_module();
  const std::vector<std::uint8_t> second = make_tiny_module(kTinyModuleAnotherPeriod);
  record();
  ASSERT_NE(init(), 0);
  for (int swap = 0; swap < 12; ++swap) {
    MUSIC_MusicFree();
    ASSERT_NE(load(swap % 2 == 0 ? first : second), 0);
    ASSERT_NE(MUSIC_MusicPlay(), 0);
    sleep_ms(60);
  }
  const Pcm pcm = stop_recording();
  const std::size_t start = first_sounding_frame(pcm);
  EXPECT_GT(frame_count(pcm) - start, kFramesPerSecond / 2);
  EXPECT_LT(longest_quiet_run(pcm, start, 0), kFramesPerSecond / 10);
}

TEST_F(Library, SwappingTheProgramTunesRepeatedlyKeepsTheMusicGoing) {
  const std::vector<std::uint8_t> tunes[] = {read_tune("main.mod"), read_tune("level2.it")};
  ASSERT_FALSE(tunes[0].empty());
  ASSERT_FALSE(tunes[1].empty());
  record();
  ASSERT_NE(init(), 0);
  for (int swap = 0; swap < 10; ++swap) {
    // The fade-out keeps the caller a few tens of milliseconds at most; the
    // bound leaves room for a busy machine, not for waiting on the device.
    const auto before = std::chrono::steady_clock::now();
    MUSIC_MusicFree();
    EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::milliseconds(200));
    ASSERT_NE(load(tunes[swap % 2]), 0);
    ASSERT_NE(MUSIC_MusicPlay(), 0);
    ASSERT_NE(MUSIC_MusicPlay(), 0); // as the about dialog does
    sleep_ms(100);
  }
  const Pcm pcm = stop_recording();
  const std::size_t start = first_sounding_frame(pcm);
  EXPECT_GT(rms(pcm, start, frame_count(pcm) - start), kMusicRms);
  EXPECT_EQ(thread_count_settled_at(threads_before), threads_before);
}

} // namespace
