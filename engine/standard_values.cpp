#include "engine/standard_values.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "wording/engineering_text.h"

namespace {

// A mantissa of the series in one decade: whole numbers only, so that every
// value at or above 10 Ω is exact and the others are the nearest doubles.
constexpr double kPowersOfTen[] = {1, 10, 100, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8};

double standard_value(int mantissa, int exponent) {
  if (exponent >= 0) {
    return mantissa * kPowersOfTen[exponent];
  }
  return mantissa / kPowersOfTen[-exponent];
}

std::vector<double> all_values(const SeriesRow &row) {
  std::vector<double> values;
  for (int decade = 0; decade <= 6; ++decade) {
    for (const int mantissa : row.mantissas) {
      values.push_back(standard_value(mantissa, decade - row.fraction_digits));
    }
  }
  values.push_back(kLargestStandardOhms);
  return values;
}

const std::vector<double> &values_of(Series series) {
  static const std::vector<double> tables[] = {
      all_values(kSeriesRows[0]), all_values(kSeriesRows[1]), all_values(kSeriesRows[2]),
      all_values(kSeriesRows[3]), all_values(kSeriesRows[4]), all_values(kSeriesRows[5]),
  };
  return tables[static_cast<int>(series)];
}

StandardPart part(double standard, double value) {
  return {standard, (standard - value) / value * 100};
}

// Compares x × x with a × b exactly: the products are split into their
// rounded value and the exact remainder that fma gives.
int compare_products(double x, double a, double b) {
  const double square = x * x;
  const double product = a * b;
  if (square != product) {
    return square < product ? -1 : 1;
  }
  const double square_rest = std::fma(x, x, -square);
  const double product_rest = std::fma(a, b, -product);
  return square_rest < product_rest ? -1 : square_rest > product_rest ? 1 : 0;
}

// The standard value a value stands for when it lies within the formulas'
// own rounding of it, or the value itself: 429.99999999999994 is 430.
double snapped(const std::vector<double> &values, double value) {
  const auto at_or_above = std::lower_bound(values.begin(), values.end(), value);
  const auto close = [value](double standard) {
    return std::abs(standard - value) <= kSameValueRelative * standard;
  };
  if (at_or_above != values.end() && close(*at_or_above)) {
    return *at_or_above;
  }
  if (at_or_above != values.begin() && close(*(at_or_above - 1))) {
    return *(at_or_above - 1);
  }
  return value;
}

} // namespace

const SeriesRow &series_row(Series series) { return kSeriesRows[static_cast<int>(series)]; }

std::optional<Series> series_named(std::string_view name) {
  for (const SeriesRow &row : kSeriesRows) {
    if (name.size() == row.name.size() &&
        std::equal(name.begin(), name.end(), row.name.begin(),
                   [](char a, char b) { return (a == 'e' ? 'E' : a) == b; })) {
      return row.series;
    }
  }
  return std::nullopt;
}

std::span<const double> standard_values(Series series) { return values_of(series); }

std::variant<StandardLookup, ValueRefusal> look_up_standard(double value, Series series) {
  if (std::isnan(value)) {
    return ValueRefusal{ValueRefusal::Reason::not_a_number, value};
  }
  if (!(value > 0)) {
    return ValueRefusal{ValueRefusal::Reason::not_positive, value};
  }
  const std::vector<double> &values = values_of(series);
  const double standing = snapped(values, value);
  if (standing < kSmallestStandardOhms || standing > kLargestStandardOhms) {
    return ValueRefusal{ValueRefusal::Reason::out_of_range, value};
  }
  // The first standard value at or above, and the last at or below.
  const auto at_or_above = std::lower_bound(values.begin(), values.end(), standing);
  const double above = *at_or_above;
  const double below = above == standing ? above : *(at_or_above - 1);
  // By ratio: above when above / value <= value / below, i.e. value² >= above × below.
  const double nearest = compare_products(standing, above, below) >= 0 ? above : below;
  return StandardLookup{value, series, part(below, standing), part(nearest, standing),
                        part(above, standing)};
}

double standard_or_value(double value, Series series) { return snapped(values_of(series), value); }

double standard_at_or_above(double value, Series series) {
  const std::vector<double> &values = values_of(series);
  value = snapped(values, value);
  const auto at_or_above = std::lower_bound(values.begin(), values.end(), value);
  return at_or_above == values.end() ? values.back() : *at_or_above;
}

namespace {

// Enough significant digits that a value just outside the series' range does
// not read as its limit: 0.99998 Ω is not "1 Ω".
int digits_apart(double value) {
  for (int digits = 4; digits < 17; ++digits) {
    const std::string shown = format_ohms(value, digits);
    if (shown != format_ohms(kSmallestStandardOhms, digits) &&
        shown != format_ohms(kLargestStandardOhms, digits)) {
      return digits;
    }
  }
  return 17;
}

} // namespace

std::string refusal_message(const ValueRefusal &refusal, std::string_view resistor) {
  const std::string name(resistor);
  switch (refusal.reason) {
  case ValueRefusal::Reason::not_a_number:
    return name + " n'est même pas un nombre : pas de pièce pour ça !";
  case ValueRefusal::Reason::not_positive:
    return name + " vaut " + format_ohms(refusal.value) +
           " : une résistance nulle ou négative, ça ne s'achète pas !";
  case ValueRefusal::Reason::out_of_range:
    if (refusal.value < kSmallestStandardOhms) {
      return name + " vaut " + format_ohms(refusal.value, digits_apart(refusal.value)) +
             " : moins de 1 Ω, la plus petite valeur des séries normalisées. Trop petit !";
    }
    return name + " vaut " + format_ohms(refusal.value, digits_apart(refusal.value)) +
           " : les séries normalisées vont de 1 Ω à 10 MΩ, pas plus !";
  }
  return {};
}
