#include "engine/parse_value.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <string>

namespace {

// The double a caller stores, as the shortest text that reads back to it.
std::string stored(const std::string &text) {
  const double value = static_cast<double>(parse_value(text.c_str()));
  char out[64];
  const auto end = std::to_chars(out, out + sizeof out, value).ptr;
  return std::string(out, end);
}

struct Case {
  std::string text;
  std::string result;
};

TEST(ParseValue, ReadsEngineeringNotationAsTheDialogsHoldIt) {
  const Case cases[] = {
      {"15", "15"},
      {"0.7", "0.7"},
      {"10u", "9.999999999999999e-06"}, // 10 x the double nearest 1e-6
      {"FixMe!", "0"},
      {"100m", "0.1"},
      {"500m", "0.5"},
      {"200m", "0.2"},
      {"5,5", "5.5"},
      {"7,5", "7.5"},
      {"10k", "10000"},
      {"50k", "50000"},
      {"4k7", "40007"}, // the multiplier acts at once, then 7 is appended
      {"2.2k", "2200"},
      {"4,7u", "4.7e-06"},
      {"100n", "1.0000000000000001e-07"},
      {"1.2.3", "12.3"},     // the last mark wins
      {"1,000.5", "1000.5"}, // the last mark wins
      {"1e3", "13"},
      {"1e-3", "-13"},
      {"", "0"},
      {"-15", "15"}, // a minus before any digit does nothing
      {"15-", "-15"},
      {"1-5", "-15"},
      {"0.0-5", "0.05"},
      {".5-", "-0.5"}, // the minus meets the undivided 5
      {"k10", "10"},
      {"10K", "10"},
      {"22 k", "22000"},
      {"470p", "470"},
      {"12mA", "0.012"},
      {"0.00001", "1e-05"},
      {"1M", "1e+06"},
      {"3n", "3.0000000000000004e-09"}, // 3 x the double nearest 1e-9,
      {"1--5", "-15"},                  // negation is never undone
      {"2.5M", "2500000"},
      {"\xE9\xA0"
       "7\xFF",
       "7"}, // bytes above 127 are skipped
  };
  for (const Case &c : cases) {
    EXPECT_EQ(stored(c.text), c.result) << "text: \"" << c.text << "\"";
  }
}

TEST(ParseValue, TellsOneValueFromAnythingElse) {
  struct Case {
    const char *text;
    bool one_value;
  };
  const Case cases[] = {
      {"5", true},      {"4,7k", true}, {"0.5", true},    {",5", true},      {"12.", true},
      {" 20 % ", true}, {"10u", true},  {"2M", true},     {"", false},       {"abc", false},
      {"%", false},     {"k", false},   {"1,2,3", false}, {"5 5", false},    {"-5", false},
      {"5kk", false},   {"5%%", false}, {"1e3", false},   {"5 ohms", false},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(reads_as_one_value(c.text), c.one_value) << "text: \"" << c.text << "\"";
  }
}

TEST(ParseValue, LooksAtNoMoreThanNinetyEightCharacters) {
  EXPECT_EQ(stored(std::string(98, ' ') + "7"), "0");
  EXPECT_EQ(stored(std::string(97, ' ') + "7"), "7");
  EXPECT_EQ(stored("1" + std::string(97, '0') + "5"), "1e+97"); // nothing divided: no mark
  EXPECT_EQ(stored(std::string(97, '0') + "59"), "5");
}

TEST(ParseValue, DividesOncePerDecimalInExtendedPrecision) {
  // 3 divided by 10 three times is not 3 / 1000 in the last bit of the
  // extended format; the fields' readings depend on the sequence.
  const Extended sequential = Extended(3) / 10 / 10 / 10;
  ASSERT_NE(sequential, Extended(3) / 1000);
  EXPECT_EQ(parse_value("0,003"), sequential);
  EXPECT_EQ(parse_value("10u"), Extended(10) * Extended(0.000001));
}

TEST(ParseValue, NeverYieldsInfinityOrNegativeZero) {
  const Extended huge = parse_value((std::string(20, '9') + std::string(78, 'M')).c_str());
  EXPECT_TRUE(std::isfinite(huge));
  EXPECT_TRUE(std::isinf(static_cast<double>(huge))); // only the store overflows
  EXPECT_FALSE(std::signbit(parse_value("0-")));
  EXPECT_FALSE(std::signbit(parse_value("-")));
}

} // namespace
