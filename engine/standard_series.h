#pragma once

// The standard resistor series of IEC 60063, one decade each, as the standard
// lists them. E24 and below are not the rounded formula 10^(i/n): 2.7, 3.0,
// 3.3, 3.6, 3.9, 4.3, 4.7 and 8.2 are the standard's own values, and E192 has
// its irregular 9.20 where the formula gives 9.19.
//
// Mantissas are integers: E6 to E24 in tenths (15 is 1.5), E48 to E192 in
// hundredths (154 is 1.54), so that a value is built from whole numbers and a
// 1.6 kΩ part is exactly 1600.

#include <array>
#include <span>
#include <string_view>

enum class Series { e6, e12, e24, e48, e96, e192 };

namespace standard_series {

inline constexpr std::array<int, 6> kE6 = {10, 15, 22, 33, 47, 68};

inline constexpr std::array<int, 12> kE12 = {10, 12, 15, 18, 22, 27, 33, 39, 47, 56, 68, 82};

inline constexpr std::array<int, 24> kE24 = {10, 11, 12, 13, 15, 16, 18, 20, 22, 24, 27, 30,
                                             33, 36, 39, 43, 47, 51, 56, 62, 68, 75, 82, 91};

inline constexpr std::array<int, 48> kE48 = {
    100, 105, 110, 115, 121, 127, 133, 140, 147, 154, 162, 169, 178, 187, 196, 205,
    215, 226, 237, 249, 261, 274, 287, 301, 316, 332, 348, 365, 383, 402, 422, 442,
    464, 487, 511, 536, 562, 590, 619, 649, 681, 715, 750, 787, 825, 866, 909, 953};

inline constexpr std::array<int, 96> kE96 = {
    100, 102, 105, 107, 110, 113, 115, 118, 121, 124, 127, 130, 133, 137, 140, 143,
    147, 150, 154, 158, 162, 165, 169, 174, 178, 182, 187, 191, 196, 200, 205, 210,
    215, 221, 226, 232, 237, 243, 249, 255, 261, 267, 274, 280, 287, 294, 301, 309,
    316, 324, 332, 340, 348, 357, 365, 374, 383, 392, 402, 412, 422, 432, 442, 453,
    464, 475, 487, 499, 511, 523, 536, 549, 562, 576, 590, 604, 619, 634, 649, 665,
    681, 698, 715, 732, 750, 768, 787, 806, 825, 845, 866, 887, 909, 931, 953, 976};

inline constexpr std::array<int, 192> kE192 = {
    100, 101, 102, 104, 105, 106, 107, 109, 110, 111, 113, 114, 115, 117, 118, 120, 121, 123,
    124, 126, 127, 129, 130, 132, 133, 135, 137, 138, 140, 142, 143, 145, 147, 149, 150, 152,
    154, 156, 158, 160, 162, 164, 165, 167, 169, 172, 174, 176, 178, 180, 182, 184, 187, 189,
    191, 193, 196, 198, 200, 203, 205, 208, 210, 213, 215, 218, 221, 223, 226, 229, 232, 234,
    237, 240, 243, 246, 249, 252, 255, 258, 261, 264, 267, 271, 274, 277, 280, 284, 287, 291,
    294, 298, 301, 305, 309, 312, 316, 320, 324, 328, 332, 336, 340, 344, 348, 352, 357, 361,
    365, 370, 374, 379, 383, 388, 392, 397, 402, 407, 412, 417, 422, 427, 432, 437, 442, 448,
    453, 459, 464, 470, 475, 481, 487, 493, 499, 505, 511, 517, 523, 530, 536, 542, 549, 556,
    562, 569, 576, 583, 590, 597, 604, 612, 619, 626, 634, 642, 649, 657, 665, 673, 681, 690,
    698, 706, 715, 723, 732, 741, 750, 759, 768, 777, 787, 796, 806, 816, 825, 835, 845, 856,
    866, 876, 887, 898, 909, 920, 931, 942, 953, 965, 976, 988};

} // namespace standard_series

// One row per series: its name, its decade of mantissas, how many digits
// those carry after the first, and the resistor tolerance it is sold with.
struct SeriesRow {
  Series series;
  std::string_view name;
  std::span<const int> mantissas;
  int fraction_digits; // 1: tenths, 2: hundredths
  double tolerance_percent;
};

inline constexpr SeriesRow kSeriesRows[] = {
    {Series::e6, "E6", standard_series::kE6, 1, 20},
    {Series::e12, "E12", standard_series::kE12, 1, 10},
    {Series::e24, "E24", standard_series::kE24, 1, 5},
    {Series::e48, "E48", standard_series::kE48, 2, 2},
    {Series::e96, "E96", standard_series::kE96, 2, 1},
    {Series::e192, "E192", standard_series::kE192, 2, 0.5},
};

// The range every series covers: each decade from 1 Ω, up to 10 MΩ itself.
inline constexpr double kSmallestStandardOhms = 1;
inline constexpr double kLargestStandardOhms = 10e6;
