#pragma once

// Standard resistor values: the parts a student can buy around an exact
// resistance worked out by the calculator.

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "engine/standard_series.h"

// A standard value and how far it lies from the value it stands for:
// (standard - value) / value × 100; 0 for a value that is the standard value
// give or take kSameValueRelative.
struct StandardPart {
  double ohms;
  double deviation_percent;
};

struct StandardLookup {
  double value;
  Series series;
  StandardPart below;   // the largest standard value at or below the value
  StandardPart nearest; // the closer of the two by ratio; an exact tie goes to the larger
  StandardPart above;   // the smallest standard value at or above the value
};

// Why a value has no standard part.
struct ValueRefusal {
  enum class Reason { not_a_number, not_positive, out_of_range };
  Reason reason;
  double value;
};

const SeriesRow &series_row(Series series);
std::optional<Series> series_named(std::string_view name); // "E24", "e24"

// Every standard value of the series from 1 Ω to 10 MΩ, in increasing order.
std::span<const double> standard_values(Series series);

std::variant<StandardLookup, ValueRefusal> look_up_standard(double value, Series series);

// Values this close, relative to the standard value, are that value: the
// formulas' rounding (one unit in the last place, or a few) never moves a
// part a whole step. The same slack as a build's cover of its requirement.
inline constexpr double kSameValueRelative = 1e-9;

// The standard value of the series the value stands for, or the value itself
// when it is no standard value.
double standard_or_value(double value, Series series);

// The smallest standard value at or above the value, or the largest of the
// series when none is; values below 1 Ω give 1 Ω.
double standard_at_or_above(double value, Series series);

// The refusal in the program's words, naming the resistor ("R9").
std::string refusal_message(const ValueRefusal &refusal, std::string_view resistor);
