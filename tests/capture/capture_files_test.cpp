// Each maker's layout, written here as its quirks are known (the maker's
// keys, its separators and decimal marks, its units, its bytes), read back:
// the family told from the content, every channel's name, unit, first and
// last sample and clipped count, the number of points and the time base.
#include "capture/capture_summary.h"
#include "capture/read_capture.h"
#include "tests/capture/capture_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

using capture::Capture;
using capture::Channel;
using capture::TimeBase;

namespace {

// What one channel must read as. unit is the unit the samples are expected in, always "V" here,
// and file_unit is the unit text as the file writes it. So a channel with file_unit "mV" whose
// file says 12.0 must hold 0.012. clipped counts the samples expected as NaN.
struct ExpectedChannel {
  const char *name;
  const char *unit;
  const char *file_unit;
  float first;
  float last;
  std::size_t clipped;
};

// One layout's text and what reading it must give. points is the sample count every channel must
// hold. start and interval are in seconds, and the test compares them within a tolerance scaled by
// interval.
struct FamilyFile {
  const char *layout;
  std::string text;
  const char *family;
  std::vector<ExpectedChannel> channels;
  std::size_t points;
  TimeBase::Kind kind;
  double start;
  double interval;
};

// The Tektronix TDS: 20 rows, a key, its value and a unit cell beside each of
// the first ones, padded numbers, a trailing comma; a probe of ×10 whose
// factor the file's volts already hold.
std::string tektronix_tds() {
  // Each key already ends in a comma, and the row format adds one more, so the value is followed
  // by an empty unit cell. Row 0 comes out as "Record Length,2.000000e+01,,-0.000010000000,
  // -0.0500,\r\n". The ",," keys give two empty cells before the time and the volts.
  const char *keys[20] = {"Record Length,2.000000e+01,",
                          "Sample Interval,1.000000e-06,",
                          "Trigger Point,1.000000000000e+01,",
                          ",,",
                          ",,",
                          ",,",
                          "Source,CH2,",
                          "Vertical Units,V,",
                          "Vertical Scale,5.000000e-02,",
                          "Vertical Offset,0.000000e+00,",
                          "Horizontal Units,s,",
                          "Horizontal Scale,2.500000e-06,",
                          "Pt Fmt,Y,",
                          "Yzero,0.000000e+00,",
                          "Probe Atten,1.000000e+01,",
                          "Model Number,TDS2002B,",
                          "Serial Number,C000001,",
                          "Firmware Version,FV:v22.11,",
                          ",,",
                          ",,"};
  std::string text;
  char row[96];
  // Row i holds -10 µs + i µs and -0.05 + 0.01 i V, so row 19 ends at 9 µs and 0.14 V. The
  // expected last value is 0.14, not 1.4, which shows the Probe Atten of 10 is not multiplied in
  // again.
  for (int i = 0; i < 20; ++i) {
    std::snprintf(row, sizeof row, "%s,%.12f,%9.4f,\r\n", keys[i], -10e-6 + i * 1e-6,
                  -0.05 + 0.01 * i);
    text += row;
  }
  return text;
}

// The Tektronix MSO: a header of keys, then TIME and the channels; times
// written with 7 significant digits, so that neighbours share one; "inf" for
// an over-range sample; a blank line at the end.
std::string tektronix_mso() {
  // The header has a blank line between its keys, and its Record Length of 12 matches the twelve
  // rows written below. The header's Sample Interval of 4e-10 is the interval the test expects.
  std::string text = "Model,MSO44\nFirmware Version,1.12.3\n\nWaveform Type,ANALOG\n"
                     "Point Format,Y\nHorizontal Units,s\nSample Interval,4e-10\n"
                     "Record Length,12\nProbe Attenuation,10\nVertical Units,V\nLabel,\n"
                     "TIME,CH1,CH2\n";
  char row[96];
  for (int i = 0; i < 12; ++i) {
    const char *ch2 = i == 3 ? "inf" : i == 4 ? "-inf" : "0.25";
    // At this magnitude %.6e prints time to 1e-9 s, more than the 4e-10 step. So runs of two or
    // three rows print the same time (1.234567e-03 for rows 0 and 1), and the printed steps are
    // uneven. CH2 gets inf in row 3 and -inf in row 4, the two clipped samples. CH1 runs 0.5 + 0.1
    // i, up to 1.6.
    std::snprintf(row, sizeof row, "%.6e,%.3f,%s\n", 1.234567e-3 + i * 4e-10, 0.5 + 0.1 * i, ch2);
    text += row;
  }
  return text + "\n";
}

// Expected time bases come from each layout's own data. With an index column of 22 and
// Start/Increment, the start is -6e-3 + 22 × 2e-6 = -5.956e-3 s. Consecutive times -1.200e-3 and
// -1.190e-3 give 1e-5. A Sampling Rate of 1e6 gives 1e-6. 20 ms in milliseconds gives 2e-5, and
// 500 kHz gives 2e-6. The six repeated peak-detect times give explicit times, with 0.002 s over
// five steps making 4e-4.
const FamilyFile kFamilyFiles[] = {
    {"Rigol DS1000Z: a blank first line, sample index from 22, Start and Increment, trailing "
     "commas",
     "\nX,CH1,CH2,Start,Increment,\nSequence,Volt,Volt,-6.000000e-03,2.000000e-06\n"
     "22,1.20e-01,-3.00e-02,\n23,1.22e-01,-3.00e-02,\n24,1.82e+02,4.00e-02,\n",
     "Rigol",
     {{"CH1", "V", "Volt", 0.12f, 182.0f, 0}, {"CH2", "V", "Volt", -0.03f, 0.04f, 0}},
     3,
     TimeBase::Kind::uniform,
     -6e-3 + 22 * 2e-6,
     2e-6},
    {"Rigol DS1000E: CRLF, a trailing comma and space, a footer of empty cells",
     "X,CH1,\r\nSecond,Volt,\r\n-1.200e-03,4.00e-02, \r\n-1.190e-03,4.40e-02, \r\n"
     "-1.180e-03,4.80e-02, \r\n,,\r\n",
     "Rigol",
     {{"CH1", "V", "Volt", 0.04f, 0.048f, 0}},
     3,
     TimeBase::Kind::uniform,
     -1.2e-3,
     1e-5},
    {"Rigol DS1000E: quoted keys, then quoted labels",
     "\"Memory Depth =\",3,\n\"Sampling Rate =\",1.000e+06,\n\"Time (s)\",\"Voltage (V)\"\n"
     "0.000000e+00,1.0e-01,\n1.000000e-06,2.0e-01,\n2.000000e-06,3.0e-01,\n",
     "Rigol",
     {{"Voltage", "V", "V", 0.1f, 0.3f, 0}},
     3,
     TimeBase::Kind::uniform,
     0,
     1e-6},
    {"Siglent: channel-prefixed settings, the name from Source, a leading space and '+'",
     "Record Length,Analog:4\nSample Interval,CH1:1.000000E-06\nVertical Units,CH1:V,,,\n"
     "Horizontal Units,us\nSource,CH1\nSecond,Volt\n-2.000000E-06, 4.00E-02\n"
     "-1.000000E-06,-1.20E-02\n+0.000000E+00,+0.00\n+1.000000E-06, 8.00E-02\n",
     "Siglent",
     {{"CH1", "V", "Volt", 0.04f, 0.08f, 0}},
     4,
     TimeBase::Kind::uniform,
     -2e-6,
     1e-6},
    {"Keysight InfiniiVision: engineering mantissas, channels named 1 and 2",
     "x-axis,1,2\nsecond,Volt,Volt\n-249.982E-06,+31.5E-03,-0.0E+00\n"
     "-249.981E-06,+31.0E-03,+1.0E-03\n-249.980E-06,+30.5E-03,+2.0E-03\n",
     "Keysight",
     {{"1", "V", "Volt", 0.0315f, 0.0305f, 0}, {"2", "V", "Volt", 0.0f, 0.002f, 0}},
     3,
     TimeBase::Kind::uniform,
     -249.982e-6,
     1e-9},
    {"Keysight ASCII XY: one channel, no final newline",
     "x-axis,2\nsecond,Volt\n0.0E+00,1.0E+00\n1.0E-03,2.0E+00\n2.0E-03,3.0E+00",
     "Keysight",
     {{"2", "V", "Volt", 1.0f, 3.0f, 0}},
     3,
     TimeBase::Kind::uniform,
     0,
     1e-3},
    {"Tektronix TDS: keys beside the data, CRLF, padded numbers, the probe not applied again",
     tektronix_tds(),
     "Tektronix",
     {{"CH2", "V", "V", -0.05f, 0.14f, 0}},
     20,
     TimeBase::Kind::uniform,
     -10e-6,
     1e-6},
    {"Tektronix MSO: rounded times that repeat, the header's interval; inf and -inf clipped",
     tektronix_mso(),
     "Tektronix",
     {{"CH1", "V", "V", 0.5f, 1.6f, 0}, {"CH2", "V", "V", 0.25f, 0.25f, 2}},
     12,
     TimeBase::Kind::uniform,
     1.234567e-3,
     4e-10},
    {"PicoScope: a row of units (µs, mV, V) and a blank line; Infinity and -Infinity clipped",
     "Time,Channel A,Channel B\n(µs),(mV),(V)\n\n-10.00000000,12.50000000,0.25000000\n"
     "-9.00000000,-Infinity,0.26000000\n-8.00000000,13.00000000,Infinity\n"
     "-7.00000000,14.00000000,0.28000000\n",
     "PicoScope",
     {{"Channel A", "V", "mV", 0.0125f, 0.014f, 1}, {"Channel B", "V", "V", 0.25f, 0.28f, 1}},
     4,
     TimeBase::Kind::uniform,
     -10e-6,
     1e-6},
    {"PicoScope on a French system: ';' and decimal commas, milliseconds",
     "Time;Channel A\n(ms);(V)\n\n-1,000;0,125\n-0,500;0,250\n0,000;0,375\n",
     "PicoScope",
     {{"Channel A", "V", "V", 0.125f, 0.375f, 0}},
     3,
     TimeBase::Kind::uniform,
     -1e-3,
     5e-4},
    {"Digilent WaveForms: '#' comments, one of them with a Latin-1 degree sign",
     "#Digilent WaveForms Oscilloscope Acquisition\n#Device Name: Discovery2\n"
     "#Date Time: 2024-03-01 10:00:00.000\n#Sample rate: 1e+06Hz\n#Samples: 4\n"
     "#Board temperature: 41\xB0"
     "C\n\nTime (s),Channel 1 (V),Channel 2 (V)\n-2e-06,0.01,1.5\n-1e-06,0.02,1.6\n"
     "0,0.03,1.7\n1e-06,0.04,1.8\n",
     "Digilent WaveForms",
     {{"Channel 1", "V", "V", 0.01f, 0.04f, 0}, {"Channel 2", "V", "V", 1.5f, 1.8f, 0}},
     4,
     TimeBase::Kind::uniform,
     -2e-6,
     1e-6},
    {"sigrok CSV: ';' comments with the sample rate, a row of units, no time column",
     "; CSV generated by a logic analyzer program\n; Samplerate: 500 kHz\n"
     "; Channels (1/1): CH1\nCH1\nV DC\n0.5\n0.6\n0.7\n",
     "sigrok",
     {{"CH1", "V", "V DC", 0.5f, 0.7f, 0}},
     3,
     TimeBase::Kind::uniform,
     0,
     2e-6},
    {"LeCroy: a Latin-1 ® in the model, segments, then Time and Ampl",
     "LECROYWS3024\xAE,1,Waveform\nSegments,1,SegmentSize,4\n"
     "Segment,TrigTime,TimeSinceSegment1\n#1,01-Mar-2024 10:00:00,0\nTime,Ampl\n"
     "-5e-07,0.1\n-4e-07,0.2\n-3e-07,0.3\n-2e-07,0.4\n",
     "LeCroy",
     {{"Ampl", "V", "", 0.1f, 0.4f, 0}},
     4,
     TimeBase::Kind::uniform,
     -5e-7,
     1e-7},
    {"Rohde & Schwarz RTB: 'in s' and 'CH1 in V', CRLF",
     "in s,CH1 in V\r\n-1.0E-03,2.5E-01\r\n-0.5E-03,2.6E-01\r\n0.0E+00,2.7E-01\r\n",
     "Rohde & Schwarz",
     {{"CH1", "V", "V", 0.25f, 0.27f, 0}},
     3,
     TimeBase::Kind::uniform,
     -1e-3,
     5e-4},
    {"Rohde & Schwarz peak detect: a minimum and a maximum at each time, kept point by point",
     "[s],CH1[V]\n0.000,-0.1\n0.000,0.1\n0.001,-0.2\n0.001,0.2\n0.002,-0.3\n0.002,0.3\n",
     "Rohde & Schwarz",
     {{"CH1", "V", "V", -0.1f, 0.3f, 0}},
     6,
     TimeBase::Kind::explicit_times,
     0,
     4e-4},
    {"Owon: a counter column, time in ms, volts in mV",
     "#,Time(ms),CH1(mV)\n1,0.000,12.0\n2,0.020,14.0\n3,0.040,16.0\n",
     "Owon/Hantek",
     {{"CH1", "V", "mV", 0.012f, 0.016f, 0}},
     3,
     TimeBase::Kind::uniform,
     0,
     2e-5},
    {"Owon: a clock in the header, values only, the unit a setting",
     "# CLOCK=20.0uS\n# SIZE=3\n# UNITS:mV\n120\n140\n160\n",
     "Owon/Hantek",
     {{"Voie 1", "V", "mV", 0.12f, 0.16f, 0}},
     3,
     TimeBase::Kind::uniform,
     0,
     2e-5},
    {"French spreadsheet: a byte-order mark, ';' and decimal commas",
     "\xEF\xBB\xBFTemps (s);Tension (V)\n0,000;1,25\n0,001;1,50\n0,002;1,75\n",
     "Texte en colonnes",
     {{"Tension", "V", "V", 1.25f, 1.75f, 0}},
     3,
     TimeBase::Kind::uniform,
     0,
     1e-3},
    {"French spreadsheet saved in Latin-1: the label's é read as UTF-8, millivolts",
     "Temps (s);Entr\xE9"
     "e (mV)\n0,000;125\n0,001;150\n",
     "Texte en colonnes",
     {{"Entrée", "V", "mV", 0.125f, 0.15f, 0}},
     2,
     TimeBase::Kind::uniform,
     0,
     1e-3},
    {"a plain file of two columns separated by a tab, no labels",
     "0\t1.5\n0.5\t1.6\n1\t1.7\n",
     "Texte en colonnes",
     {{"Voie 1", "V", "", 1.5f, 1.7f, 0}},
     3,
     TimeBase::Kind::uniform,
     0,
     0.5},
};

// Found by argument-dependent lookup, so a failing parameter is printed as its layout sentence
// rather than as the struct's raw bytes.
void PrintTo(const FamilyFile &file, std::ostream *out) { *out << file.layout; }

class FamilyFileTest : public testing::TestWithParam<FamilyFile> {};

TEST_P(FamilyFileTest, ReadsFamilyChannelsPointsAndTimeBase) {
  const FamilyFile &file = GetParam();
  // The text goes in as a span of bytes with no file name, so the family can only be told from the
  // content.
  const auto result = read_text(file.text);
  // ASSERT stops the test on a refusal and prints its French sentence, before std::get could be
  // reached on the wrong alternative.
  ASSERT_TRUE(std::holds_alternative<Capture>(result)) << refusal_of(result);
  const Capture &capture = std::get<Capture>(result);
  EXPECT_EQ(capture.family, file.family);
  // An assertion, because the loop below indexes both vectors by the expected channel count.
  ASSERT_EQ(capture.channels.size(), file.channels.size());
  for (std::size_t i = 0; i < file.channels.size(); ++i) {
    const ExpectedChannel &expected = file.channels[i];
    const Channel &channel = capture.channels[i];
    SCOPED_TRACE(expected.name);
    EXPECT_EQ(channel.name, expected.name);
    EXPECT_EQ(channel.unit, expected.unit);
    EXPECT_EQ(channel.file_unit, expected.file_unit);
    // Checked before front() and back(), which would be undefined on an empty vector.
    ASSERT_EQ(channel.samples.size(), file.points);
    EXPECT_FLOAT_EQ(channel.samples.front(), expected.first);
    EXPECT_FLOAT_EQ(channel.samples.back(), expected.last);
    EXPECT_EQ(channel.clipped, expected.clipped);
    // No file in the table has a gap, so every sample is either a number or clipped.
    EXPECT_EQ(channel.missing, 0u);
    // A clipped sample is no number.
    EXPECT_EQ(static_cast<std::size_t>(std::count_if(channel.samples.begin(), channel.samples.end(),
                                                     [](float v) { return std::isnan(v); })),
              expected.clipped);
  }
  EXPECT_EQ(capture.time.kind, file.kind);
  // The tolerance follows the interval: with 1e-9 s steps the start must match within 1e-18 s, and
  // with 0.5 s steps within 5e-10.
  EXPECT_NEAR(capture.time.start, file.start, 1e-9 * std::fabs(file.interval));
  EXPECT_NEAR(capture.time.interval, file.interval, 1e-9 * file.interval);
  // Times are kept point by point only when they are uneven.
  EXPECT_EQ(capture.time.times.size(),
            file.kind == TimeBase::Kind::explicit_times ? file.points : 0u);
}

// Test names may hold only letters, digits and underscores, so every other byte becomes '_',
// including each byte of µ or é. The layout is cut to 24 characters, and the index is appended so
// two layouts that begin alike still get distinct names.
INSTANTIATE_TEST_SUITE_P(EachMaker, FamilyFileTest, testing::ValuesIn(kFamilyFiles),
                         [](const testing::TestParamInfo<FamilyFile> &info) {
                           std::string name;
                           for (const char c : std::string(info.param.layout).substr(0, 24)) {
                             name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                           }
                           return name + "_" + std::to_string(info.index);
                         });

// Each time appears twice and is stored as written. time_of(2) must return the third stored time,
// 0.001, not the 2/3 ms an even spacing over the 0.001 s span would give.
TEST(CaptureFile, PeakDetectTimesAreTheFileOwn) {
  const auto result = read_text("[s],CH1[V]\n0.000,-0.1\n0.000,0.1\n0.001,-0.2\n0.001,0.2\n");
  ASSERT_TRUE(std::holds_alternative<Capture>(result)) << refusal_of(result);
  const Capture &capture = std::get<Capture>(result);
  EXPECT_EQ(capture.time.times, (std::vector<double>{0.0, 0.0, 0.001, 0.001}));
  EXPECT_DOUBLE_EQ(capture.time_of(2), 0.001);
}

// A long file read from disk by its path, and the same from a stream: CRLF
// split across the reader's buffers, every value in its place.
TEST(CaptureFile, LongFileFromDiskAndFromStreamReadsEveryRow) {
  constexpr int kRows = 30000;
  // Channel A is in volts and channel B in millivolts, so B's -i in the file is expected as -i ×
  // 1e-3 V. A blank line follows the units row.
  std::string text = "Time,Channel A,Channel B\r\n(s),(V),(mV)\r\n\r\n";
  char row[64];
  for (int i = 0; i < kRows; ++i) {
    std::snprintf(row, sizeof row, "%.9f,%d,%d\r\n", -0.001 + i * 1e-6, i % 1000, -i);
    text += row;
  }
  const auto path = std::filesystem::temp_directory_path() /
                    ("capture_long_" + std::to_string(::getpid()) + ".csv");
  // The temporary ofstream is destroyed at the end of this statement, which flushes and closes the
  // file before read_capture opens it.
  std::ofstream(path, std::ios::binary) << text;
  std::istringstream stream(text);
  // Both Results are built before the loop, one from the path and one from the stream, and the
  // same checks run on each.
  for (const auto &result : {capture::read_capture(path), capture::read_capture(stream)}) {
    ASSERT_TRUE(std::holds_alternative<Capture>(result)) << refusal_of(result);
    const Capture &capture = std::get<Capture>(result);
    ASSERT_EQ(capture.points(), static_cast<std::size_t>(kRows));
    // A stride of 997 checks 31 rows, from 0 to 29910, spread across the whole file.
    for (int i = 0; i < kRows; i += 997) {
      // An exact comparison holds here, because integers below 1000 are exact in float.
      ASSERT_EQ(capture.channels[0].samples[i], static_cast<float>(i % 1000)) << i;
      ASSERT_FLOAT_EQ(capture.channels[1].samples[i], -i * 1e-3f) << i;
    }
    // The 1e-6 s steps, written with nine decimals, must come back as exactly "1 µs par point".
    EXPECT_EQ(capture_summary(capture), "PicoScope, 2 voies, 30000 points, 1 µs par point");
    EXPECT_NEAR(capture.time.start, -0.001, 1e-12);
  }
  std::filesystem::remove(path);
}

// The refusal quotes the path as given, between French quotation marks.
TEST(CaptureFile, MissingFileIsRefusedWithItsName) {
  EXPECT_EQ(refusal_of(capture::read_capture(std::filesystem::path("/nonexistent/scope.csv"))),
            "Impossible d'ouvrir le fichier « /nonexistent/scope.csv ».");
}

} // namespace
