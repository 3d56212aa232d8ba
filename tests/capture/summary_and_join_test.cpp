// The one-line summary of a capture, and two files of one capture joined.
#include "capture/capture_summary.h"
#include "capture/join_captures.h"
#include "tests/capture/capture_test_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using capture::Capture;
using capture::Channel;
using capture::TimeBase;

namespace {

// Every channel gets `points` samples of 0.5 V, unit "V" and no clipped or missing samples.
// Capture is built as family, channels, then time.
Capture made(const char *family, std::vector<const char *> names, std::size_t points,
             TimeBase time) {
  Capture capture{family, {}, std::move(time)};
  for (const char *name : names) {
    capture.channels.push_back(Channel{name, "V", "V", std::vector<float>(points, 0.5f), 0, 0});
  }
  return capture;
}

TimeBase every(double interval, double start = 0) {
  return {TimeBase::Kind::uniform, start, interval, {}};
}

TEST(CaptureSummary, SaysFamilyChannelsPointsAndTimeBaseInFrench) {
  // The counts are set by hand, so the summary lists A's missing point and B's clipped ones in
  // channel order, each in singular or plural.
  Capture clipped = made("PicoScope", {"A", "B"}, 4, every(1e-6));
  clipped.channels[1].clipped = 3;
  clipped.channels[0].missing = 1;
  // 1/1.5873e6 s is about 630.0 ns and prints as "630 ns". 0.99996e-3 rounds to "1 ms", and 2.5e-6
  // is written with a decimal comma. A single channel reads "voie", and a value-initialised
  // TimeBase reads "base de temps inconnue".
  const std::pair<Capture, const char *> cases[] = {
      {made("Rigol", {"CH1", "CH2"}, 1200, every(1e-3)),
       "Rigol, 2 voies, 1200 points, 1 ms par point"},
      {made("Siglent", {"CH1"}, 2, every(2.5e-6)), "Siglent, 1 voie, 2 points, 2,5 µs par point"},
      {made("sigrok", {"CH1"}, 10, every(1 / 1.5873e6)),
       "sigrok, 1 voie, 10 points, 630 ns par point"},
      {made("Keysight", {"1"}, 3, every(0.99996e-3)), "Keysight, 1 voie, 3 points, 1 ms par point"},
      {made("Rohde & Schwarz", {"CH1"}, 3, {TimeBase::Kind::explicit_times, 0, 4e-4, {0, 0, 1e-3}}),
       "Rohde & Schwarz, 1 voie, 3 points, pas irrégulier, 400 µs par point en moyenne"},
      {made("Texte en colonnes", {"Voie 1"}, 5, {}),
       "Texte en colonnes, 1 voie, 5 points, base de temps inconnue"},
      {clipped, "PicoScope, 2 voies, 4 points, 1 µs par point ; A : 1 point manquant ; B : 3 "
                "points écrêtés"},
  };
  for (const auto &[capture, summary] : cases) {
    EXPECT_EQ(capture_summary(capture), summary);
  }
}

// The envelope and the gate, one file each, as a Tektronix TDS saves them.
std::string tds_file(const char *source, double start, double interval, int points) {
  // Only the first row carries the Source key, and later rows start with two empty key cells.
  // Volts run 0.1 × i, so 50 points end at 4.9.
  std::string text;
  char row[128];
  for (int i = 0; i < points; ++i) {
    const std::string key = i == 0 ? std::string("Source,") + source + "," : ",,";
    std::snprintf(row, sizeof row, "%s,%.9f,%.3f,\n", key.c_str(), start + i * interval, 0.1 * i);
    text += row;
  }
  return text;
}

Capture read(const std::string &text) {
  auto result = read_text(text);
  EXPECT_TRUE(std::holds_alternative<Capture>(result)) << refusal_of(result);
  // On a refusal, the failure is recorded and an empty Capture is returned, so the calling test
  // goes on to its own checks.
  return std::holds_alternative<Capture>(result) ? std::get<Capture>(result) : Capture{};
}

TEST(JoinCaptures, TwoFilesOnOneTimeBaseMakeOneCapture) {
  const auto joined = capture::join_captures(read(tds_file("CH1", -1e-3, 1e-5, 50)),
                                             read(tds_file("CH2", -1e-3, 1e-5, 50)));
  ASSERT_TRUE(std::holds_alternative<Capture>(joined)) << refusal_of(joined);
  const Capture &capture = std::get<Capture>(joined);
  EXPECT_EQ(capture_summary(capture), "Tektronix, 2 voies, 50 points, 10 µs par point");
  EXPECT_EQ(capture.channels[0].name, "CH1");
  EXPECT_EQ(capture.channels[1].name, "CH2");
  // The second file's channel comes second, and its last sample is 0.1 × 49 = 4.9.
  EXPECT_FLOAT_EQ(capture.channels[1].samples.back(), 4.9f);
  EXPECT_DOUBLE_EQ(capture.time.start, -1e-3);
}

TEST(JoinCaptures, SameChannelNameTwiceIsToldApart) {
  const auto joined = capture::join_captures(read(tds_file("CH1", 0, 1e-5, 20)),
                                             read(tds_file("CH1", 0, 1e-5, 20)));
  ASSERT_TRUE(std::holds_alternative<Capture>(joined)) << refusal_of(joined);
  // The second CH1 gets " (2)" appended so the two channels keep distinct names.
  EXPECT_EQ(std::get<Capture>(joined).channels[1].name, "CH1 (2)");
}

TEST(JoinCaptures, DisagreeingTimeBasesAreRefusedWithHow) {
  const std::string first = tds_file("CH1", -1e-3, 1e-5, 50);
  // Each case differs from `first` in one respect. The last is one column with no time: 1, 2, 47
  // blank lines, then 48 rows of 3. That makes 2 + 48 = 50 points if the blank lines are not
  // counted, so only the unknown time base sets it apart.
  const std::pair<std::string, const char *> cases[] = {
      {tds_file("CH2", -1e-3, 2e-5, 50),
       "Les deux fichiers n'ont pas la même base de temps : 10 µs par point d'un côté, 20 µs de "
       "l'autre."},
      {tds_file("CH2", -1e-3, 1e-5, 40),
       "Les deux fichiers n'ont pas le même nombre de points : 50 et 40."},
      {tds_file("CH2", -0.5e-3, 1e-5, 50),
       "Les deux fichiers ne commencent pas au même instant : -1 ms d'un côté, -500 µs de "
       "l'autre."},
      {"Voie\n1\n2\n" + std::string(47, '\n') +
           [] {
             std::string rows;
             for (int i = 0; i < 48; ++i) {
               rows += "3\n";
             }
             return rows;
           }(),
       "La base de temps d'un des fichiers est inconnue : rien ne dit que les deux voies ont été "
       "prises ensemble."},
  };
  for (const auto &[second, refusal] : cases) {
    // `first` is always the 50-point file starting at -1 ms with 10 µs steps.
    EXPECT_EQ(refusal_of(capture::join_captures(read(first), read(second))), refusal);
  }
}

} // namespace
