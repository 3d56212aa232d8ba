#include "engine/parse_value.h"

#include <string_view>

namespace {

// The longest text a field read returns is 99 characters; the last of them
// has never been looked at.
constexpr int kScannedLength = 98;

// The multipliers are the doubles nearest to their decimals, widened: they are
// not exact, and that is what "10u" = 9.999999999999999e-6 comes from.
constexpr double kMega = 1000000;
constexpr double kKilo = 1000;
constexpr double kMilli = 0.001;
constexpr double kMicro = 0.000001;
constexpr double kNano = 0.000000001;

int scanned_length(const char *text) {
  int length = 0;
  while (length < kScannedLength && text[length] != '\0') {
    ++length;
  }
  return length;
}

} // namespace

Extended parse_value(const char *text) {
  const int length = scanned_length(text);
  Extended value = 0;
  int digit_count = 0;
  int decimal_position = length; // no mark: nothing is divided
  bool negative = false;

  for (int i = 0; i < length; ++i) {
    const char c = text[i];
    if (c >= '0' && c <= '9') {
      value = value * 10 + (c - '0');
      ++digit_count;
    } else if (c == ',' || c == '.') {
      decimal_position = digit_count; // the last mark wins
    } else if (c == '-') {
      // A minus only counts once something has been accumulated, so "-15"
      // reads 15 and "15-" reads -15; once set it stays.
      if (value > 0) {
        negative = true;
      }
    } else if (c == 'M') {
      value = value * Extended(kMega);
    } else if (c == 'k') {
      value = value * Extended(kKilo);
    } else if (c == 'm') {
      value = value * Extended(kMilli);
    } else if (c == 'u') {
      value = value * Extended(kMicro);
    } else if (c == 'n') {
      value = value * Extended(kNano);
    }
  }

  // One rounded division per decimal, as the digits after the mark were
  // counted; dividing by a power of ten at once would round differently.
  for (int n = digit_count - decimal_position; n > 0; --n) {
    value = value / 10;
  }
  return negative ? -value : value;
}

bool reads_as_one_value(const char *text) {
  std::string_view rest(text);
  const auto skip_spaces = [&rest] {
    while (!rest.empty() && rest.front() == ' ') {
      rest.remove_prefix(1);
    }
  };
  const auto take = [&rest](std::string_view among) {
    if (rest.empty() || among.find(rest.front()) == std::string_view::npos) {
      return false;
    }
    rest.remove_prefix(1);
    return true;
  };
  skip_spaces();
  int digits = 0;
  while (take("0123456789")) {
    ++digits;
  }
  if (take(",.")) {
    while (take("0123456789")) {
      ++digits;
    }
  }
  if (digits == 0) {
    return false;
  }
  take("kMmun");
  skip_spaces();
  take("%");
  skip_spaces();
  return rest.empty();
}
