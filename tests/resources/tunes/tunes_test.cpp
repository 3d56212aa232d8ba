// The two background tunes as the program plays them: from memory, through
// libopenmpt, in a loop that never falls silent.
#include "tests/resources/tunes/tune_files.h"

#include <libopenmpt/libopenmpt.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <sstream>
#include <string>

namespace {

constexpr std::int32_t kRate = 44100;
constexpr std::size_t kWindow = kRate / 20; // 50 ms
constexpr double kSilence = 0.003;          // RMS of a window, about -50 dBFS

struct TuneCase {
  const char *file;
  const char *type; // libopenmpt's name for the format
  const char *title;
  std::int32_t channels;
  std::int32_t loop_order; // the intro plays once; the loop comes back here
};

const TuneCase kTunes[] = {
    {"main.mod", "mod", "555 en folie !", 4, 1},
    {"level2.it", "it", "Le boss du 555", 9, 1},
};

struct Stereo {
  std::vector<float> left, right;
  std::size_t frames() const { return left.size(); }
};

// Renders up to `seconds` of float output (no dither, so the same every run).
Stereo render(openmpt::module &tune, double seconds) {
  const auto wanted = static_cast<std::size_t>(seconds * kRate);
  Stereo out{std::vector<float>(wanted), std::vector<float>(wanted)};
  std::size_t done = 0;
  while (done < wanted) {
    const std::size_t chunk = std::min<std::size_t>(4096, wanted - done);
    const std::size_t got = tune.read(kRate, chunk, &out.left[done], &out.right[done]);
    done += got;
    if (got == 0) {
      break;
    }
  }
  out.left.resize(done);
  out.right.resize(done);
  return out;
}

double rms(const Stereo &pcm, std::size_t from, std::size_t count) {
  double sum = 0.0;
  for (std::size_t i = from; i < from + count; ++i) {
    sum += pcm.left[i] * pcm.left[i] + pcm.right[i] * pcm.right[i];
  }
  return std::sqrt(sum / (2.0 * static_cast<double>(count)));
}

// Start of the quietest 50 ms window, in seconds from the start of `pcm`.
double quietest_window(const Stereo &pcm, double *level) {
  *level = HUGE_VAL;
  double at = 0.0;
  for (std::size_t from = 0; from + kWindow <= pcm.frames(); from += kWindow) {
    const double value = rms(pcm, from, kWindow);
    if (value < *level) {
      *level = value;
      at = static_cast<double>(from) / kRate;
    }
  }
  return at;
}

float peak(const Stereo &pcm) {
  float highest = 0.0f;
  for (std::size_t i = 0; i < pcm.frames(); ++i) {
    highest = std::max({highest, std::fabs(pcm.left[i]), std::fabs(pcm.right[i])});
  }
  return highest;
}

class Tune : public testing::TestWithParam<TuneCase> {
protected:
  void SetUp() override {
    bytes_ = read_bytes(committed_tunes_dir() / GetParam().file);
    ASSERT_FALSE(bytes_.empty()) << "missing " << GetParam().file;
    tune_ = std::make_unique<openmpt::module>(bytes_, log_);
    tune_->ctl_set_boolean("seek.sync_samples", true);
  }

  std::vector<std::uint8_t> bytes_;
  std::ostringstream log_;
  std::unique_ptr<openmpt::module> tune_;
};

TEST_P(Tune, LoadsFromMemoryAsItsFormatWithoutAWarning) {
  EXPECT_EQ(tune_->get_metadata("type"), GetParam().type);
  EXPECT_EQ(tune_->get_metadata("title"), GetParam().title);
  EXPECT_EQ(tune_->get_num_channels(), GetParam().channels);
  EXPECT_EQ(tune_->get_num_subsongs(), 1);
  EXPECT_EQ(log_.str(), "");
}

TEST_P(Tune, PlaysAtLeastThirtySecondsBeforeItLoops) {
  EXPECT_GE(tune_->get_duration_seconds(), 30.0);
}

// Played once through, the tune lasts exactly the duration it reports, and
// every moment of it sounds without clipping.
TEST_P(Tune, SoundsFromStartToEndWithoutClipping) {
  const double duration = tune_->get_duration_seconds();
  tune_->set_repeat_count(0);
  const Stereo pcm = render(*tune_, duration + 2.0);
  EXPECT_NEAR(static_cast<double>(pcm.frames()) / kRate, duration, 0.2);
  double level = 0.0;
  const double at = quietest_window(pcm, &level);
  EXPECT_GT(level, kSilence) << "silent at " << at << " s";
  EXPECT_GT(rms(pcm, 0, pcm.frames()), 0.05);
  EXPECT_LT(peak(pcm), 1.0f);
}

TEST_P(Tune, LoopsForeverWithoutAGap) {
  const double duration = tune_->get_duration_seconds();
  tune_->set_repeat_count(-1);
  tune_->set_position_seconds(duration - 3.0);
  const Stereo pcm = render(*tune_, 6.0);
  ASSERT_EQ(pcm.frames(), static_cast<std::size_t>(6 * kRate));
  double level = 0.0;
  const double at = quietest_window(pcm, &level);
  EXPECT_GT(level, kSilence) << "silent " << at - 3.0 << " s from the loop point";
  EXPECT_EQ(tune_->get_current_order(), GetParam().loop_order)
      << "did not go back to the loop-back point";
}

INSTANTIATE_TEST_SUITE_P(BackgroundMusic, Tune, testing::ValuesIn(kTunes),
                         [](const testing::TestParamInfo<TuneCase> &info) {
                           return std::string(info.param.type) == "mod" ? "MainDialog" : "LevelTwo";
                         });

// The tags by which players and the resource script's readers know them.
TEST(TuneTags, MainTuneIsA31SampleModuleWithItsTagAt1080) {
  const std::vector<std::uint8_t> bytes = read_bytes(committed_tunes_dir() / "main.mod");
  ASSERT_GE(bytes.size(), 1084u);
  EXPECT_EQ(std::string(bytes.begin() + 1080, bytes.begin() + 1084), "M.K.");
}

TEST(TuneTags, LevelTwoTuneIsAnImpulseModuleCompatibleWith200) {
  const std::vector<std::uint8_t> bytes = read_bytes(committed_tunes_dir() / "level2.it");
  ASSERT_GE(bytes.size(), 192u);
  EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "IMPM");
  const unsigned compatible_with = bytes[42] | (bytes[43] << 8);
  EXPECT_EQ(compatible_with, 0x0200u);
}

} // namespace
