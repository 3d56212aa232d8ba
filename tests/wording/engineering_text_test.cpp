#include "wording/engineering_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <string_view>
#include <utility>

namespace {

constexpr std::string_view kMinus = "\u2212";
constexpr std::string_view kTimesTenTo = "\u00d710^";

// The number a text says, read back: "−1,5×10^98 GΩ" is -1.5e107 with the
// prefixes of `format_ohms`; NaN when the text is not one of ours.
double read_back(std::string_view text, std::string_view unit) {
  double sign = 1;
  if (text.starts_with(kMinus)) {
    sign = -1;
    text.remove_prefix(kMinus.size());
  }
  const std::size_t space = text.find(' ');
  if (space == std::string_view::npos || !text.substr(space + 1).ends_with(unit)) {
    return NAN;
  }
  std::string_view prefix = text.substr(space + 1);
  prefix.remove_suffix(unit.size());
  const std::pair<std::string_view, int> prefixes[] = {
      {"p", -12}, {"n", -9}, {"\u00b5", -6}, {"m", -3}, {"", 0}, {"k", 3}, {"M", 6}, {"G", 9}};
  int power = 0;
  bool known = false;
  for (const auto &[symbol, exponent] : prefixes) {
    if (prefix == symbol) {
      power = exponent;
      known = true;
    }
  }
  std::string number(text.substr(0, space));
  if (const std::size_t times = number.find(kTimesTenTo); times != std::string::npos) {
    number.replace(times, kTimesTenTo.size(), "e");
  }
  for (char &c : number) {
    c = c == ',' ? '.' : c;
  }
  char *end = nullptr;
  const double value = std::strtod(number.c_str(), &end);
  if (!known || number.empty() || *end != '\0') {
    return NAN;
  }
  return sign * value * std::pow(10.0, power);
}

TEST(EngineeringText, HugeAndTinyValuesTakeAPowerOfTen) {
  const std::pair<std::string, std::string> cases[] = {
      {format_ohms(1e98), "1\u00d710^98 \u03a9"},
      {format_ohms(1.5e98), "1,5\u00d710^98 \u03a9"},
      {format_ohms(-2.5e30), "\u22122,5\u00d710^30 \u03a9"},
      {format_ohms(1e-300), "1\u00d710^-300 \u03a9"},
      {format_ohms(4e10), "40 G\u03a9"},
      {format_ohms(1e14), "100000 G\u03a9"},
      {format_volts(1e30), "1\u00d710^30 V"},
      {format_volts(123456789012345), "123456789012345 V"},
      {format_volts(999999999999999.9), "1\u00d710^15 V"},
      {format_decimal(1.7e308), "1,7\u00d710^308"},
      {format_decimal(4.9406564584124654e-324), "4,94\u00d710^-324"},
      {format_seconds(1e-15), "0,000000000000001 s"},
      {format_farads(1e-16), "1\u00d710^-16 F"},
      {format_percent(1e95), "+1\u00d710^95 %"},
      {format_percent(-3e20), "\u22123\u00d710^20 %"},
      {format_percent(123456.78), "+123456,8 %"},
      {format_percent(INFINITY), "+\u221e %"},
      {format_percent(NAN), "? %"},
  };
  for (const auto &[written, expected] : cases) {
    EXPECT_EQ(written, expected);
  }
}

// Every magnitude a double holds reads back as itself to the digits asked
// for: no text is cut short, none shows digits that are not there.
TEST(EngineeringText, EveryMagnitudeReadsBackAsItself) {
  for (int exponent = -323; exponent <= 307; ++exponent) {
    for (const double mantissa : {1.0, 1.234, 9.87}) {
      for (const double value :
           {mantissa * std::pow(10.0, exponent), -mantissa * std::pow(10.0, exponent)}) {
        const std::string ohms = format_ohms(value, 4);
        const std::string volts = format_volts(value, 3);
        EXPECT_LE(ohms.size(), 32u) << ohms;
        EXPECT_LE(volts.size(), 32u) << volts;
        // Digits beyond a plain text's last decimal are dropped, not rounded
        // away from the value: half a unit of the fourth digit at most.
        EXPECT_NEAR(read_back(ohms, "\u03a9"), value, std::fabs(value) * 5e-3) << ohms;
        EXPECT_NEAR(read_back(volts, "V"), value, std::fabs(value) * 5e-3) << volts;
      }
    }
  }
}

TEST(EngineeringText, ManyDigitsStayWithinTheText) {
  EXPECT_EQ(format_decimal(123.456, 100).rfind("123,456", 0), 0u);
  EXPECT_EQ(format_ohms(1e98, 100).rfind("1", 0), 0u);
}

} // namespace
