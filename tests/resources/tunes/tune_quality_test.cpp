// What a listener hears of the two tunes over a whole loop: as loud as each
// other and not clipped, no DC shifting the mix, a loop long enough not to
// wear, and a loop-back point that starts as cleanly as a fresh start.
#include "tests/resources/tunes/module_samples.h"
#include "tests/resources/tunes/tune_files.h"

#include <ebur128.h>
#include <libopenmpt/libopenmpt.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <numeric>
#include <string>

namespace {

constexpr std::int32_t kRate = 48000;

struct TuneCase {
  const char *file;
  std::int32_t loop_order; // where the order list jumps back to, past the intro
};

const TuneCase kTunes[] = {
    {"main.mod", 1},
    {"level2.it", 1},
};

// Bands of the spectrum, in hertz: where the bass's harmonics and the chords'
// body lie, the whole of the voices, and the presence that makes a lead sing.
struct Band {
  double low, high;
};
constexpr Band kBody{150.0, 500.0};
constexpr Band kVoices{150.0, 2000.0};
constexpr Band kPresence{2000.0, 6000.0};

struct Stereo {
  std::vector<float> left, right;
  std::size_t frames() const { return left.size(); }
};

Stereo render(openmpt::module &tune, std::size_t frames) {
  Stereo out{std::vector<float>(frames), std::vector<float>(frames)};
  std::size_t done = 0;
  while (done < frames) {
    const std::size_t got = tune.read(kRate, std::min<std::size_t>(4096, frames - done),
                                      &out.left[done], &out.right[done]);
    if (got == 0) {
      break;
    }
    done += got;
  }
  out.left.resize(done);
  out.right.resize(done);
  return out;
}

std::unique_ptr<openmpt::module> open_tune(const std::string &file) {
  return std::make_unique<openmpt::module>(read_bytes(committed_tunes_dir() / file));
}

struct Loudness {
  double integrated_lufs, true_peak_dbfs, left_lufs, right_lufs;
};

double to_db(double amplitude) { return 20.0 * std::log10(amplitude); }

// BS.1770 as libebur128 measures it, both channels together and each alone.
Loudness measure(const Stereo &pcm) {
  Loudness result{};
  std::vector<float> interleaved(2 * pcm.frames());
  for (std::size_t i = 0; i < pcm.frames(); ++i) {
    interleaved[2 * i] = pcm.left[i];
    interleaved[2 * i + 1] = pcm.right[i];
  }
  ebur128_state *both = ebur128_init(2, kRate, EBUR128_MODE_I | EBUR128_MODE_TRUE_PEAK);
  ebur128_add_frames_float(both, interleaved.data(), pcm.frames());
  double peak_left = 0.0, peak_right = 0.0;
  ebur128_loudness_global(both, &result.integrated_lufs);
  ebur128_true_peak(both, 0, &peak_left);
  ebur128_true_peak(both, 1, &peak_right);
  result.true_peak_dbfs = to_db(std::max(peak_left, peak_right));
  ebur128_destroy(&both);
  for (auto [side, lufs] :
       {std::pair{&pcm.left, &result.left_lufs}, std::pair{&pcm.right, &result.right_lufs}}) {
    ebur128_state *one = ebur128_init(1, kRate, EBUR128_MODE_I);
    ebur128_add_frames_float(one, side->data(), side->size());
    ebur128_loudness_global(one, lufs);
    ebur128_destroy(&one);
  }
  return result;
}

// One pass through the tune, rendered once and shared by the tests.
const Stereo &first_pass(const std::string &file) {
  static std::map<std::string, Stereo> passes;
  auto found = passes.find(file);
  if (found == passes.end()) {
    auto tune = open_tune(file);
    tune->set_repeat_count(0);
    const auto frames = static_cast<std::size_t>(std::ceil(tune->get_duration_seconds() * kRate));
    found = passes.emplace(file, render(*tune, frames)).first;
  }
  return found->second;
}

double loop_start_seconds(const TuneCase &tune_case) {
  auto tune = open_tune(tune_case.file);
  tune->set_position_order_row(tune_case.loop_order, 0);
  return tune->get_position_seconds();
}

class WholeTune : public testing::TestWithParam<TuneCase> {};

TEST_P(WholeTune, LoopsAfterOneAndAHalfToTwoMinutes) {
  auto tune = open_tune(GetParam().file);
  const double loop = tune->get_duration_seconds() - loop_start_seconds(GetParam());
  EXPECT_GE(loop, 90.0);
  EXPECT_LE(loop, 120.0);
  EXPECT_GT(loop_start_seconds(GetParam()), 0.0) << "no intro before the loop";
}

TEST_P(WholeTune, IsNearMinusFourteenLufsWithPeaksBelowMinusOneDbfs) {
  const Loudness loudness = measure(first_pass(GetParam().file));
  EXPECT_NEAR(loudness.integrated_lufs, -14.0, 1.0);
  EXPECT_LT(loudness.true_peak_dbfs, -1.0);
}

// Hard-panned channels must not put the whole tune on one side.
TEST_P(WholeTune, SoundsOnBothSides) {
  const Loudness loudness = measure(first_pass(GetParam().file));
  EXPECT_NEAR(loudness.left_lufs, loudness.right_lufs, 3.0)
      << "left " << loudness.left_lufs << " LUFS, right " << loudness.right_lufs << " LUFS";
}

// An offset in the mix moves with every note that starts or stops: a thump.
TEST_P(WholeTune, MixCarriesNoDc) {
  const Stereo &pcm = first_pass(GetParam().file);
  for (const auto *side : {&pcm.left, &pcm.right}) {
    const double mean =
        std::accumulate(side->begin(), side->end(), 0.0) / static_cast<double>(side->size());
    EXPECT_LT(std::fabs(mean), 0.005); // -46 dBFS
  }
}

// A low-pass or high-pass section (RBJ's biquad), Butterworth's alone at
// Q = 1/sqrt 2.
class LowPass {
public:
  LowPass(double corner_hz, double rate, bool high_pass = false, double q = M_SQRT1_2) {
    const double w = 2.0 * M_PI * corner_hz / rate, c = std::cos(w),
                 alpha = std::sin(w) / (2.0 * q);
    const double a0 = 1.0 + alpha;
    const double sign = high_pass ? -1.0 : 1.0;
    b0_ = b2_ = (1.0 - sign * c) / 2.0 / a0;
    b1_ = sign * (1.0 - sign * c) / a0;
    a1_ = -2.0 * c / a0;
    a2_ = (1.0 - alpha) / a0;
  }
  double operator()(double x) {
    const double y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
    x2_ = x1_, x1_ = x, y2_ = y1_, y1_ = y;
    return y;
  }
  // Filters a whole signal in place, from rest: one tight loop on locals,
  // which keeps the tests quick in an unoptimised, sanitised build too.
  void run(std::vector<double> &signal) const {
    const double b0 = b0_, b1 = b1_, b2 = b2_, a1 = a1_, a2 = a2_;
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    double *sample = signal.data();
    for (double *const end = sample + signal.size(); sample != end; ++sample) {
      const double x = *sample, y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
      x2 = x1, x1 = x, y2 = y1, y1 = y;
      *sample = y;
    }
  }

private:
  double b0_, b1_, b2_, a1_, a2_, x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

// Energy below `corner_hz` (eighth-order low-pass) against the whole, in dB.
double energy_below(const std::vector<float> &signal, double corner_hz) {
  std::vector<LowPass> sections(4, LowPass(corner_hz, kRate));
  double below = 0.0, whole = 0.0;
  for (const float x : signal) {
    double y = x;
    for (LowPass &section : sections) {
      y = section(y);
    }
    below += y * y;
    whole += static_cast<double>(x) * x;
  }
  return 10.0 * std::log10(below / whole);
}

// Energy of one side between the band's edges, in dB of full scale: an
// eighth-order Butterworth slope on each side, its four sections' Q the
// poles' 1 / (2 cos angle).
double band_energy(const std::vector<float> &signal, Band band) {
  std::vector<double> filtered(signal.begin(), signal.end());
  for (int pole = 0; pole < 4; ++pole) {
    const double q = 0.5 / std::cos(M_PI * (2 * pole + 1) / 16.0);
    LowPass(band.high, kRate, false, q).run(filtered);
    LowPass(band.low, kRate, true, q).run(filtered);
  }
  double energy = 0.0;
  for (const double y : filtered) {
    energy += y * y;
  }
  return 10.0 * std::log10(energy / static_cast<double>(signal.size()));
}

double band_energy(const Stereo &pcm, Band band) {
  const double left = std::pow(10.0, band_energy(pcm.left, band) / 10.0);
  const double right = std::pow(10.0, band_energy(pcm.right, band) / 10.0);
  return 10.0 * std::log10((left + right) / 2.0);
}

// The lowest note is above 40 Hz: what lies below 30 Hz is offset moving with
// the notes (thumps that speakers waste their travel on), not music.
TEST_P(WholeTune, HasNothingToSpeakOfBelowThirtyHertz) {
  const Stereo &pcm = first_pass(GetParam().file);
  EXPECT_LT(energy_below(pcm.left, 30.0), -25.0);
  EXPECT_LT(energy_below(pcm.right, 30.0), -25.0);
}

// Whatever the tune plays at the end of a loop has stopped by the time it
// starts again: the start of the second loop sounds like the loop-back point
// played from a standing start.
TEST_P(WholeTune, SecondLoopStartsAsTheLoopBackPointDoes) {
  constexpr std::size_t kCompared = 5 * kRate;
  auto looping = open_tune(GetParam().file);
  looping->set_repeat_count(1);
  const auto end_of_first =
      static_cast<std::size_t>(std::llround(looping->get_duration_seconds() * kRate));
  const Stereo two_loops = render(*looping, end_of_first + kCompared);
  ASSERT_EQ(two_loops.frames(), end_of_first + kCompared);

  auto fresh = open_tune(GetParam().file);
  fresh->set_position_order_row(GetParam().loop_order, 0);
  const Stereo standing_start = render(*fresh, kCompared);
  ASSERT_EQ(standing_start.frames(), kCompared);

  double signal = 0.0, difference = 0.0;
  for (std::size_t i = 0; i < kCompared; ++i) {
    const std::size_t j = end_of_first + i;
    signal += standing_start.left[i] * standing_start.left[i] +
              standing_start.right[i] * standing_start.right[i];
    const double dl = two_loops.left[j] - standing_start.left[i];
    const double dr = two_loops.right[j] - standing_start.right[i];
    difference += dl * dl + dr * dr;
  }
  ASSERT_GT(signal, 0.0);
  EXPECT_LT(10.0 * std::log10(difference / signal), -40.0);
}

// Each pattern is four bars. A loop that sags for a phrase (an instrument
// dropping out with nothing taking its place) loses the listener there.
TEST_P(WholeTune, NoFourBarsAreMuchQuieterThanTheLoudest) {
  const Stereo &pcm = first_pass(GetParam().file);
  auto tune = open_tune(GetParam().file);
  std::vector<double> starts;
  for (std::int32_t order = GetParam().loop_order; order < tune->get_num_orders(); ++order) {
    tune->set_position_order_row(order, 0);
    starts.push_back(tune->get_position_seconds());
  }
  starts.push_back(tune->get_duration_seconds());
  double quietest = HUGE_VAL, loudest = -HUGE_VAL;
  std::size_t quietest_order = 0;
  for (std::size_t i = 0; i + 1 < starts.size(); ++i) {
    const auto from = static_cast<std::size_t>(starts[i] * kRate);
    const auto to = std::min(pcm.frames(), static_cast<std::size_t>(starts[i + 1] * kRate));
    const Stereo stretch{
        {pcm.left.begin() + static_cast<long>(from), pcm.left.begin() + static_cast<long>(to)},
        {pcm.right.begin() + static_cast<long>(from), pcm.right.begin() + static_cast<long>(to)}};
    const double lufs = measure(stretch).integrated_lufs;
    if (lufs < quietest) {
      quietest = lufs;
      quietest_order = i + static_cast<std::size_t>(GetParam().loop_order);
    }
    loudest = std::max(loudest, lufs);
  }
  EXPECT_LE(loudest - quietest, 4.0)
      << "order " << quietest_order << " at " << quietest << " LUFS, the loudest " << loudest;
}

// Hard-panned channels must not tip one part of the spectrum to one side:
// the bass's body on one ear and the lead's edge on the other tire the ear.
TEST_P(WholeTune, EachBandSoundsOnBothSides) {
  const Stereo &pcm = first_pass(GetParam().file);
  for (const Band band : {kBody, kPresence}) {
    const double left = band_energy(pcm.left, band), right = band_energy(pcm.right, band);
    EXPECT_NEAR(left, right, 2.0) << band.low << " to " << band.high << " Hz: left " << left
                                  << " dB, right " << right << " dB";
  }
}

// Without presence the lead sinks behind the pads, however loud it is.
TEST_P(WholeTune, HasPresenceBesideItsBody) {
  const Stereo &pcm = first_pass(GetParam().file);
  const double voices = band_energy(pcm, kVoices), presence = band_energy(pcm, kPresence);
  EXPECT_GE(presence, voices - 10.0)
      << "2 to 6 kHz at " << presence << " dB, 150 to 2000 Hz at " << voices << " dB";
}

TEST_P(WholeTune, LoopedSamplesAverageToZero) {
  const std::vector<ModuleSample> samples =
      module_samples(read_bytes(committed_tunes_dir() / GetParam().file));
  std::size_t looped = 0;
  for (const ModuleSample &sample : samples) {
    if (sample.loop_end <= sample.loop_start) {
      continue;
    }
    ++looped;
    const auto begin = sample.data.begin() + static_cast<long>(sample.loop_start);
    const auto end = sample.data.begin() + static_cast<long>(sample.loop_end);
    const double mean = std::accumulate(begin, end, 0.0) / static_cast<double>(end - begin);
    EXPECT_LE(std::fabs(mean), 2.0) << '"' << sample.name << "\" loops around " << mean;
  }
  EXPECT_GT(looped, 0u);
}

INSTANTIATE_TEST_SUITE_P(BackgroundMusic, WholeTune, testing::ValuesIn(kTunes),
                         [](const testing::TestParamInfo<TuneCase> &info) {
                           return std::string(info.param.file) == "main.mod" ? "MainDialog"
                                                                             : "LevelTwo";
                         });

// Switching between the dialogs must not jump in level.
TEST(BothTunes, AreWithinOneLuOfEachOther) {
  const double main = measure(first_pass("main.mod")).integrated_lufs;
  const double level2 = measure(first_pass("level2.it")).integrated_lufs;
  EXPECT_NEAR(main, level2, 1.0);
}

} // namespace
