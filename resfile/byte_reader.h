#pragma once

// Bounds-checked little-endian reads over resource bytes, shared by the
// resource-file and dialog-template decoders. Every read that would pass the
// end throws res::FormatError naming what was being read and where.

#include "resfile/resource_names.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace res {

class ByteReader {
public:
  // base is where the bytes start in the whole file, for error messages.
  ByteReader(std::span<const std::uint8_t> bytes, const char *what, std::size_t base = 0)
      : bytes_(bytes), what_(what), base_(base) {}

  std::size_t offset() const { return offset_; }
  std::size_t remaining() const { return bytes_.size() - offset_; }

  std::uint8_t u8(const char *field);
  std::uint16_t u16(const char *field);
  std::uint32_t u32(const char *field);
  std::int16_t i16(const char *field) { return static_cast<std::int16_t>(u16(field)); }
  std::int32_t i32(const char *field) { return static_cast<std::int32_t>(u32(field)); }

  // A zero-terminated UTF-16 string; the terminator is consumed.
  std::u16string string16(const char *field);
  // A number (0xFFFF, then the number) or a zero-terminated UTF-16 name,
  // empty when the field is absent.
  Id id(const char *field);
  // The next count bytes, which must all be there.
  std::span<const std::uint8_t> take(std::size_t count, const char *field);
  // Skips to the next multiple of four from the start of the whole file.
  void align4();

  [[noreturn]] void fail(const std::string &problem) const;

private:
  void need(std::size_t count, const char *field) const;

  std::span<const std::uint8_t> bytes_;
  const char *what_;
  std::size_t base_;
  std::size_t offset_ = 0;
};

} // namespace res
