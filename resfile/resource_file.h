#pragma once

// Reads a standard 32-bit Windows resource file (.res), as windres writes it:
// a sequence of entries, each with a type, a name, a language and its bytes.
// Nothing here depends on the user interface.

#include "resfile/resource_names.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace res {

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
