#pragma once

// The units the makers write beside a column or a setting ("mV", "(µs)",
// "Volt", "second", "V DC", "uS", "kHz") as a base unit and the factor that
// brings a value to it.

#include <optional>
#include <string>
#include <string_view>

namespace capture {

struct Unit {
  std::string base; // "V", "A", "s", "Hz"
  double factor;    // 1e-3 for "mV"
};

// The unit a text names, brackets and parentheses around it dropped.
std::optional<Unit> unit_of(std::string_view text);

// A unit as written, without the brackets or parentheses around it: "mV"
// of "(mV)".
std::string bare_unit(std::string_view text);

// A column's label cut into its name and its unit: "Channel A (mV)",
// "CH1(mV)", "CH1 in V", "CH1[V]", "Time (s)"; the unit is empty when the
// label names none.
struct Label {
  std::string name;
  std::string unit;
};
Label split_label(std::string_view label);

// A setting's value with its unit, in the base unit: "20.0uS" is 2e-5 s,
// "500 kHz" 5e5 Hz. A bare number is taken in `assumed`.
struct Quantity {
  double value;
  std::string base;
};
std::optional<Quantity> quantity_of(std::string_view text, std::string_view assumed);

} // namespace capture
