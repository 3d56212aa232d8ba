#pragma once

// Standard potentiometer values: far fewer than resistors. Shops sell them in
// E3 steps per decade (1 k, 2.2 k, 4.7 k), some in E6, from 1 kΩ to 1 MΩ.
// Mantissas in tenths, as in standard_series.h.

#include <array>
#include <optional>
#include <span>
#include <string_view>

enum class PotSeries { e3, e6 };

namespace standard_pots {

inline constexpr std::array<int, 3> kE3 = {10, 22, 47};
inline constexpr std::array<int, 6> kE6 = {10, 15, 22, 33, 47, 68};

} // namespace standard_pots

struct PotSeriesRow {
  PotSeries series;
  std::string_view name;
  std::span<const int> mantissas;
};

inline constexpr PotSeriesRow kPotSeriesRows[] = {
    {PotSeries::e3, "E3", standard_pots::kE3},
    {PotSeries::e6, "E6", standard_pots::kE6},
};

inline constexpr double kSmallestPotOhms = 1e3;
inline constexpr double kLargestPotOhms = 1e6;

const PotSeriesRow &pot_series_row(PotSeries series);
std::optional<PotSeries> pot_series_named(std::string_view name); // "E3", "e6"

// Every standard potentiometer of the series, in increasing order.
std::span<const double> pot_values(PotSeries series);
