#pragma once

// What every reader of resource bytes speaks of: a type, name or template
// field (a number or a UTF-16 name), and the error malformed bytes raise. A
// header of its own so that the byte reader stands below the resource file
// that uses it.

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

namespace res {

// Malformed resource bytes: what was wrong and at which offset.
class FormatError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

// A resource type or name, or the class, text or menu of a dialog template:
// a 16-bit number, or a UTF-16 name. A template field may be absent: neither.
struct Id {
  std::optional<std::uint16_t> number; // set when the id is a number
  std::u16string name;                 // used when number is empty

  static Id of(std::uint16_t n) { return Id{n, {}}; }
  static Id of(std::u16string s) { return Id{std::nullopt, std::move(s)}; }
  bool present() const { return number.has_value() || !name.empty(); }
  bool operator==(const Id &) const = default;
};

} // namespace res
