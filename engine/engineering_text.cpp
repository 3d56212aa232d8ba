#include "engineering_text.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr const char *kMinus = "\u2212";

struct Prefix {
  int exponent;
  const char *symbol;
};

constexpr Prefix kPrefixes[] = {
    {-12, "p"}, {-9, "n"}, {-6, "\u00b5"}, {-3, "m"}, {0, ""}, {3, "k"}, {6, "M"}, {9, "G"},
};

// The decimal digits of a non-negative value with a comma, no trailing zeros.
std::string plain(double magnitude, int decimals) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, magnitude);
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

// The power of ten of the value once rounded to `digits` significant digits.
int rounded_exponent(double magnitude, int digits) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*e", digits - 1, magnitude);
  const char *e = text;
  while (*e != 'e') {
    ++e;
  }
  return std::atoi(e + 1);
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
  const std::string digits = plain(std::fabs(percent), 1);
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
  const std::string digits_text = plain(magnitude, std::max(0, digits - 1 - exponent));
  return digits_text == "0" ? "0" : sign(value) + digits_text;
}

std::string format_seconds(double seconds, int digits) {
  return format_decimal(seconds, digits) + " s";
}

std::string format_volts(double volts, int digits) { return format_decimal(volts, digits) + " V"; }
