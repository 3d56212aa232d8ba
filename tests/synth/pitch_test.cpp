// Note names as a script or the dialog gives them.

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "synth/oscillator.h"
#include "synth/pitch.h"

namespace {

struct NoteCase {
  const char *name;
  std::optional<int> number;
};

constexpr NoteCase kNoteCases[] = {
    {"A4", 69},  {"A3", 57},  {"C4", 60},  {"C#4", 61}, {"Db4", 61}, {"Bb2", 46}, {"B#3", 60},
    {"A0", 21},  {"C8", 108}, {"G#0", {}}, {"C#8", {}}, {"H3", {}},  {"a3", {}},  {"A", {}},
    {"A-1", {}}, {"A3x", {}}, {"", {}},    {"A10", {}}, {"A+3", {}}, {"A 3", {}}, {"Cb0", {}},
};

TEST(NoteNames, ReadAsMusiciansWriteThemWithinThePianosRange) {
  for (const NoteCase &c : kNoteCases) {
    EXPECT_EQ(synth::note_number(c.name), c.number) << c.name;
  }
}

TEST(NoteNames, TheDefaultIsA3) { EXPECT_EQ(synth::note_number("A3"), synth::kDefaultNote); }

TEST(NoteFrequencies, EqualTemperamentFromA440) {
  EXPECT_DOUBLE_EQ(synth::note_frequency(69), 440);
  EXPECT_DOUBLE_EQ(synth::note_frequency(57), 220);
  EXPECT_NEAR(synth::note_frequency(60), 261.6255653, 1e-6);
  EXPECT_NEAR(synth::note_frequency(108), 4186.009045, 1e-5);
}

TEST(WaveNames, EveryRowIsFoundByItsName) {
  for (const synth::WaveName &row : synth::kWaveNames) {
    EXPECT_EQ(synth::wave_named(row.name), row.wave) << row.name;
  }
  EXPECT_EQ(synth::wave_named("zig"), std::nullopt);
  EXPECT_EQ(synth::wave_named("Saw"), std::nullopt);
  EXPECT_EQ(synth::wave_choices(), "saw, square, triangle or sine");
}

} // namespace
