#pragma once

// Reads a standard 32-bit Windows resource file (.res), as windres writes it:
// a sequence of entries, each with a type, a name, a language and its bytes.
// Nothing here depends on the user interface.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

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

struct Entry {
  Id type;
  Id name;
  std::uint16_t language = 0;
  std::span<const std::uint8_t> data; // points into the file's bytes
};

class ResourceFile {
public:
  // Parses every entry header; throws FormatError on malformed bytes. The
  // bytes must outlive the object.
  explicit ResourceFile(std::span<const std::uint8_t> bytes);

  // The entry of that type, name and language; nullptr when there is none.
  // Names compare case-insensitively (ASCII), as the system does.
  const Entry *find(const Id &type, const Id &name, std::uint16_t language) const;

  const std::vector<Entry> &entries() const { return entries_; }

private:
  std::vector<Entry> entries_;
};

} // namespace res
