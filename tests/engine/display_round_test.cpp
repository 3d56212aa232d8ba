/*
 * Checks that display_round turns a double into its shown text by adding one half and truncating
 * toward zero, with every integer digit written, even past 32 bits. Infinities and NaN are named.
 * Once plain digits would pass the 98 characters a later parse_value reading accepts, the text
 * switches to a shorter form ending in M letters that still reads back to the same double.
 */
#include "engine/display_round.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "engine/parse_value.h"

namespace {

struct Case {
  double value;
  std::string text;
};

TEST(DisplayRound, AddsOneHalfAndTruncatesTowardZero) {
  // For example, 36409.569… + 0.5 = 36410.069…, which truncates to 36410, and -2.5 + 0.5 = -2
  // exactly.
  const Case cases[] = {
      {6000, "6000"},
      {36409.569020932849, "36410"},
      {4986.666666666667, "4987"},
      {3520, "3520"},
      {1606.4, "1606"},
      {8867.9245283018868, "8868"},
      {33333.333333333336, "33333"},
      {-393.6, "-393"},           // -393.1, truncated toward zero
      {0.49999999999999994, "0"}, // +0.5 is exact in extended: no rounding up
      {2.5, "3"},
      {-2.5, "-2"},
      {-0.7, "0"}, // -0.2 truncates to a negative zero, shown as 0
      {0.0, "0"},
      {-0.0, "0"},
      {2147483646.4, "2147483646"},
      {-2147483648.4, "-2147483647"},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(display_round(c.value), c.text) << "value " << c.value;
  }
}

TEST(DisplayRound, WritesResultsBeyondThirtyTwoBitsInFull) {
  EXPECT_EQ(display_round(2147483647.5), "2147483648");
  EXPECT_EQ(display_round(-2147483649.0), "-2147483648");
  EXPECT_EQ(display_round(4e10), "40000000000");
  // -6e10 + 0.5 = -59999999999.5, which truncates toward zero to -59999999999.
  EXPECT_EQ(display_round(-6e10), "-59999999999");
  // A double cannot hold this literal exactly, so it becomes 2^53, and those are the digits
  // written.
  EXPECT_EQ(display_round(9007199254740993.0), "9007199254740992");
  EXPECT_EQ(display_round(1e20), "100000000000000000000");
  EXPECT_EQ(display_round(1e96), "10000000000000000498616539719088930170102684854384621515748929306"
                                 "11988399099305815384459015356416");
}

TEST(DisplayRound, NamesInfinitiesAndNotANumber) {
  EXPECT_EQ(display_round(std::numeric_limits<double>::infinity()), "inf");
  EXPECT_EQ(display_round(-std::numeric_limits<double>::infinity()), "-inf");
  EXPECT_EQ(display_round(std::numeric_limits<double>::quiet_NaN()), "nan");
  // The sign of a NaN is dropped from the text.
  EXPECT_EQ(display_round(-std::numeric_limits<double>::quiet_NaN()), "nan");
}

// Whatever is written must survive a later reading of the field, which sees
// no more than 98 characters.
TEST(DisplayRound, HugeValuesStayReadableByALaterReading) {
  const double values[] = {
      1e97, 9.999999999999999e96, 1e98, 4e298, 1e300, 3.3e307, std::numeric_limits<double>::max()};
  for (const double value : values) {
    const std::string text = display_round(value);
    EXPECT_LE(text.size(), 98u) << value;
    // Each text must parse back to exactly the same double, not merely a close one.
    EXPECT_EQ(static_cast<double>(parse_value(text.c_str())), value) << text;
  }
}

TEST(DisplayRound, HugeValuesUseTheMegaMultiplier) {
  // Counting each M as six digits, the length matches the value: 19 + 4 + 46 × 6 = 299 digits for
  // 4e298.
  EXPECT_EQ(display_round(4e298),
            "3999999999999999838" + std::string(4, '0') + std::string(46, 'M'));
  EXPECT_EQ(display_round(1e300), "1000000000000000053" + std::string(47, 'M'));
  EXPECT_EQ(display_round(-1e300), "-1000000000000000053" + std::string(47, 'M'));
}

TEST(DisplayRound, PlainDecimalUpToTheReadableLength) {
  // 1e97 has 98 digits: it still fits; its negative does not.
  const std::string positive = display_round(1e97);
  EXPECT_EQ(positive.size(), 98u);
  EXPECT_EQ(positive.find('M'), std::string::npos);
  // With its minus sign, -1e97 would need 99 characters, one more than a reading sees.
  EXPECT_NE(display_round(-1e97).find('M'), std::string::npos);
}

} // namespace
