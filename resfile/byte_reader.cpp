/*
 * Each read asks need() first, then decodes and advances offset_; a shortfall reaches fail(),
 * which throws, so offset_ never passes the end. Messages give base_ plus offset_, the position in
 * the whole file.
 */
#include "resfile/byte_reader.h"

namespace res {

void ByteReader::fail(const std::string &problem) const {
  throw FormatError(std::string(what_) + ": " + problem + " at offset " +
                    std::to_string(base_ + offset_));
}

void ByteReader::need(std::size_t count, const char *field) const {
  if (count > remaining()) {
    fail(std::string("truncated ") + field);
  }
}

std::uint8_t ByteReader::u8(const char *field) {
  need(1, field);
  return bytes_[offset_++];
}

std::uint16_t ByteReader::u16(const char *field) {
  need(2, field);
  // Little-endian: bytes 0x34 then 0x12 give 0x1234.
  auto value = static_cast<std::uint16_t>(bytes_[offset_] | (bytes_[offset_ + 1] << 8));
  offset_ += 2;
  return value;
}

std::uint32_t ByteReader::u32(const char *field) {
  need(4, field);
  std::uint32_t value = 0;
  // Built from the last byte down, so bytes 78 56 34 12 give 0x12345678.
  for (int i = 3; i >= 0; --i) {
    value = (value << 8) | bytes_[offset_ + static_cast<std::size_t>(i)];
  }
  offset_ += 4;
  return value;
}

std::u16string ByteReader::string16(const char *field) {
  std::u16string text;
  for (;;) {
    // Checked here so that a missing terminator, or one odd byte left over, reports as
    // unterminated rather than truncated.
    if (remaining() < 2) {
      fail(std::string("unterminated ") + field);
    }
    char16_t unit = u16(field);
    if (unit == 0) {
      return text;
    }
    text.push_back(unit);
  }
}

Id ByteReader::id(const char *field) {
  const std::uint16_t first = u16(field);
  if (first == 0xFFFF) {
    return Id::of(u16(field));
  }
  std::u16string name;
  for (char16_t unit = first; unit != 0; unit = u16(field)) {
    name.push_back(unit);
  }
  return Id::of(std::move(name));
}

std::span<const std::uint8_t> ByteReader::take(std::size_t count, const char *field) {
  need(count, field);
  auto part = bytes_.subspan(offset_, count);
  offset_ += count;
  return part;
}

void ByteReader::align4() {
  // With base_ 8 and offset_ 6 the position is 14, so two bytes are skipped; at a multiple of
  // four, none.
  std::size_t padding = (4 - (base_ + offset_) % 4) % 4;
  // Padding at the very end may be missing; whatever follows is checked by
  // its own reads.
  offset_ += padding <= remaining() ? padding : remaining();
}

} // namespace res
