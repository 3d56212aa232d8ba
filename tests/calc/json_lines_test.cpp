/*
 * Pins the text of json_string and json_number. Strings are quoted with only the quote, the
 * backslash and control characters below 0x20 escaped, while non-ASCII bytes and 0x7F pass
 * unchanged. Numbers print the shortest decimal that reads back to the same double, with an
 * exponent for large or small values. Infinities and NaN, which JSON cannot hold as numbers,
 * become quoted strings.
 */
#include "calc/json_lines.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

TEST(JsonLines, StringsEscapeWhatJsonRequires) {
  EXPECT_EQ(json_string("Voilà"), "\"Voilà\"");
  EXPECT_EQ(json_string("a\"b\\c"), "\"a\\\"b\\\\c\"");
  EXPECT_EQ(json_string("one\ntwo\r\t"), "\"one\\ntwo\\r\\t\"");
  EXPECT_EQ(json_string(std::string("\x01\x1f\x7f", 3)), "\"\\u0001\\u001f\x7f\"");
}

TEST(JsonLines, NumbersAreTheShortestExactDecimal) {
  EXPECT_EQ(json_number(15), "15");
  EXPECT_EQ(json_number(0.7), "0.7");
  EXPECT_EQ(json_number(9.999999999999999e-6), "9.999999999999999e-06");
  EXPECT_EQ(json_number(5999.999999999999), "5999.999999999999");
  EXPECT_EQ(json_number(2726.0755454545456), "2726.0755454545456");
  EXPECT_EQ(json_number(4e10), "4e+10");
  EXPECT_EQ(json_number(4000), "4000");
  EXPECT_EQ(json_number(1e300), "1e+300");
  EXPECT_EQ(json_number(-393.6), "-393.6");
  // Negative zero keeps its sign.
  EXPECT_EQ(json_number(-0.0), "-0");
}

TEST(JsonLines, NonFiniteNumbersAreStrings) {
  EXPECT_EQ(json_number(std::numeric_limits<double>::infinity()), "\"inf\"");
  EXPECT_EQ(json_number(-std::numeric_limits<double>::infinity()), "\"-inf\"");
  EXPECT_EQ(json_number(std::numeric_limits<double>::quiet_NaN()), "\"nan\"");
}

} // namespace
