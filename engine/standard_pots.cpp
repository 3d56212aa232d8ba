#include "engine/standard_pots.h"

#include <algorithm>
#include <cctype>
#include <vector>

namespace {

// The values built from whole numbers: mantissa (tenths) × 10^(decade - 1).
std::vector<double> values_of(const PotSeriesRow &row) {
  std::vector<double> values;
  for (double decade = kSmallestPotOhms; decade < kLargestPotOhms; decade *= 10) {
    for (const int mantissa : row.mantissas) {
      values.push_back(mantissa * (decade / 10));
    }
  }
  values.push_back(kLargestPotOhms);
  return values;
}

} // namespace

const PotSeriesRow &pot_series_row(PotSeries series) {
  return *std::find_if(std::begin(kPotSeriesRows), std::end(kPotSeriesRows),
                       [&](const PotSeriesRow &row) { return row.series == series; });
}

std::optional<PotSeries> pot_series_named(std::string_view name) {
  for (const PotSeriesRow &row : kPotSeriesRows) {
    if (name.size() == row.name.size() &&
        std::equal(name.begin(), name.end(), row.name.begin(), [](char a, char b) {
          return std::toupper(static_cast<unsigned char>(a)) == b;
        })) {
      return row.series;
    }
  }
  return std::nullopt;
}

std::span<const double> pot_values(PotSeries series) {
  static const std::vector<double> e3 = values_of(pot_series_row(PotSeries::e3));
  static const std::vector<double> e6 = values_of(pot_series_row(PotSeries::e6));
  return series == PotSeries::e3 ? std::span<const double>(e3) : std::span<const double>(e6);
}
