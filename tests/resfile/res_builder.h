#pragma once

// Builds small resource files and dialog templates byte by byte, for the
// reader's tests: each piece is written the way windres lays it out.

#include <cstdint>
#include <string>
#include <vector>

namespace res_test {

using Bytes = std::vector<std::uint8_t>;

inline void put16(Bytes &out, std::uint16_t v) {
  out.push_back(static_cast<std::uint8_t>(v));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
}

inline void put32(Bytes &out, std::uint32_t v) {
  put16(out, static_cast<std::uint16_t>(v));
  put16(out, static_cast<std::uint16_t>(v >> 16));
}

inline void put_string(Bytes &out, const std::u16string &s) {
  for (char16_t c : s) {
    put16(out, c);
  }
  put16(out, 0);
}

inline void pad4(Bytes &out) {
  while (out.size() % 4 != 0) {
    out.push_back(0);
  }
}

// A type or name: a number, or a string when the number is 0.
struct IdSpec {
  std::uint16_t number = 0;
  std::u16string name;
};

inline void put_id(Bytes &out, const IdSpec &id) {
  if (id.name.empty()) {
    put16(out, 0xFFFF);
    put16(out, id.number);
  } else {
    put_string(out, id.name);
  }
}

inline void put_entry(Bytes &out, const IdSpec &type, const IdSpec &name, std::uint16_t language,
                      const Bytes &data) {
  Bytes header;
  put_id(header, type);
  put_id(header, name);
  pad4(header);
  put32(header, 0);      // data version
  put16(header, 0x1030); // memory flags
  put16(header, language);
  put32(header, 0); // version
  put32(header, 0); // characteristics
  put32(out, static_cast<std::uint32_t>(data.size()));
  put32(out, static_cast<std::uint32_t>(header.size() + 8));
  out.insert(out.end(), header.begin(), header.end());
  out.insert(out.end(), data.begin(), data.end());
  pad4(out);
}

// The empty entry that opens every 32-bit resource file.
inline Bytes res_file_start() {
  Bytes out;
  put_entry(out, {0, {}}, {0, {}}, 0, {});
  return out;
}

} // namespace res_test
