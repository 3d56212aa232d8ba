#include "engine/display_round.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "engine/extended.h"

namespace {

// A reading looks at no more than this many characters of a field.
constexpr std::size_t kReadableLength = 98;

constexpr int kLeadingDigits = 19; // below 2^64: exact in the extended format
constexpr int kMegaExponent = 6;

std::string plain_decimal(Extended integer) {
  // %Lf prints the exact decimal value of the integer, however long.
  const int length = std::snprintf(nullptr, 0, "%.0Lf", integer);
  std::string text(static_cast<std::size_t>(length), '\0');
  std::snprintf(text.data(), text.size() + 1, "%.0Lf", integer);
  return text;
}

// Only reached for magnitudes near and above 1e97, where 19 digits pin the
// double: reading them back costs far less than half a unit in its last place.
std::string engineering_decimal(double value) {
  char scientific[64];
  // "d.ddddddddddddddddddde+XXX", correctly rounded to 19 significant digits.
  std::snprintf(scientific, sizeof scientific, "%.*e", kLeadingDigits - 1, std::fabs(value));
  std::string digits;
  const char *at = scientific;
  for (; *at != 'e'; ++at) {
    if (*at != '.') {
      digits += *at;
    }
  }
  const int exponent = std::atoi(at + 1) - (kLeadingDigits - 1);
  std::string text = value < 0 ? "-" : "";
  text += digits;
  text.append(static_cast<std::size_t>(exponent % kMegaExponent), '0');
  text.append(static_cast<std::size_t>(exponent / kMegaExponent), 'M');
  return text;
}

} // namespace

std::string display_round(double value) {
  if (std::isnan(value)) {
    return "nan";
  }
  if (std::isinf(value)) {
    return value > 0 ? "inf" : "-inf";
  }
  const Extended rounded = std::trunc(Extended(value) + Extended(0.5));
  if (rounded == 0) {
    return "0"; // never "-0"
  }
  std::string text = plain_decimal(rounded);
  if (text.size() > kReadableLength) {
    text = engineering_decimal(value);
  }
  return text;
}
