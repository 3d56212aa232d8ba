#include "wording/engineering_text.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace {

constexpr const char *kMinus = "\u2212";

struct Prefix {
  int exponent;
  const char *symbol;
};

constexpr Prefix kPrefixes[] = {
    {-12, "p"}, {-9, "n"}, {-6, "\u00b5"}, {-3, "m"}, {0, ""}, {3, "k"}, {6, "M"}, {9, "G"},
};

// Beyond 15 digits before the decimal mark or 15 zeros after it, a double's
// digits are noise and a plain decimal is unreadable: such values are written
// with a power of ten instead ("1,5×10^98 Ω").
constexpr int kLongestPlainExponent = 14;
constexpr int kShortestPlainExponent = -15;

// The decimal digits of a non-negative value with a comma, no trailing zeros.
// Its integer part has at most 15 digits: the text always fits.
std::string plain(double magnitude, int decimals) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", std::clamp(decimals, 0, 40), magnitude);
  std::string digits = text;
  if (digits.find('.') != std::string::npos) {
    while (digits.back() == '0') {
      digits.pop_back();
    }
    if (digits.back() == '.') {
      digits.pop_back();
    }
  }
  for (char &c : digits) {
    if (c == '.') {
      c = ',';
    }
  }
  return digits;
}

// A finite non-negative value rounded to `digits` significant digits (1 to
// 17): the digits, and the power of ten of the first.
struct Significant {
  std::string digits;
  int exponent;
};

Significant significant(double magnitude, int digits) {
  char text[32]; // "d.dddddddddddddddde+308" at most
  std::snprintf(text, sizeof text, "%.*e", std::clamp(digits, 1, 17) - 1, magnitude);
  const std::string_view written(text);
  const std::size_t e = written.find('e');
  Significant rounded{{}, std::atoi(text + e + 1)};
  for (const char c : written.substr(0, e)) {
    if (c != '.') {
      rounded.digits += c;
    }
  }
  return rounded;
}

// The power of ten of the value once rounded to `digits` significant digits.
int rounded_exponent(double magnitude, int digits) {
  return significant(magnitude, digits).exponent;
}

bool needs_power_of_ten(int exponent) {
  return exponent > kLongestPlainExponent || exponent < kShortestPlainExponent;
}

// "1,5×10^98", "1×10^-300": the significant digits, no trailing zeros.
std::string with_power_of_ten(double magnitude, int digits) {
  Significant rounded = significant(magnitude, digits);
  while (rounded.digits.size() > 1 && rounded.digits.back() == '0') {
    rounded.digits.pop_back();
  }
  std::string text = rounded.digits.substr(0, 1);
  if (rounded.digits.size() > 1) {
    text += "," + rounded.digits.substr(1);
  }
  return text + "\u00d710^" + std::to_string(rounded.exponent);
}

std::string sign(double value) { return value < 0 ? kMinus : ""; }

std::string with_prefix(double value, int digits, const char *unit) {
  if (std::isnan(value)) {
    return std::string("? ") + unit;
  }
  if (std::isinf(value)) {
    return sign(value) + "\u221e " + unit;
  }
  const double magnitude = std::fabs(value);
  if (magnitude == 0) {
    return std::string("0 ") + unit;
  }
  const int exponent = rounded_exponent(magnitude, digits);
  if (needs_power_of_ten(exponent)) {
    return sign(value) + with_power_of_ten(magnitude, digits) + " " + unit;
  }
  const Prefix *prefix = &kPrefixes[0];
  for (const Prefix &candidate : kPrefixes) {
    if (candidate.exponent <= exponent) {
      prefix = &candidate;
    }
  }
  const double scaled = magnitude / std::pow(10.0, prefix->exponent);
  const int decimals = std::max(0, digits - 1 - (exponent - prefix->exponent));
  return sign(value) + plain(scaled, decimals) + " " + prefix->symbol + unit;
}

} // namespace

std::string format_ohms(double ohms, int digits) { return with_prefix(ohms, digits, "\u03a9"); }

std::string format_farads(double farads, int digits) { return with_prefix(farads, digits, "F"); }

std::string format_percent(double percent) {
  if (std::isnan(percent)) {
    return "? %";
  }
  const double magnitude = std::fabs(percent);
  if (std::isinf(percent) || needs_power_of_ten(rounded_exponent(magnitude, 3))) {
    const std::string digits = std::isinf(percent) ? "\u221e" : with_power_of_ten(magnitude, 3);
    return (percent < 0 ? kMinus : "+") + digits + " %";
  }
  const std::string digits = plain(magnitude, 1);
  if (digits == "0") {
    return "0 %";
  }
  return (percent < 0 ? kMinus : "+") + digits + " %";
}

std::string format_decimal(double value, int digits) {
  if (!std::isfinite(value)) {
    return std::isnan(value) ? "?" : sign(value) + "\u221e";
  }
  const double magnitude = std::fabs(value);
  if (magnitude == 0) {
    return "0";
  }
  const int exponent = rounded_exponent(magnitude, digits);
  if (needs_power_of_ten(exponent)) {
    return sign(value) + with_power_of_ten(magnitude, digits);
  }
  const std::string digits_text = plain(magnitude, std::max(0, digits - 1 - exponent));
  return digits_text == "0" ? "0" : sign(value) + digits_text;
}

std::string format_seconds(double seconds, int digits) {
  return format_decimal(seconds, digits) + " s";
}

std::string format_volts(double volts, int digits) { return format_decimal(volts, digits) + " V"; }
