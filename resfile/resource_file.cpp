#include "resfile/resource_file.h"

#include "resfile/byte_reader.h"

#include <algorithm>

namespace res {

namespace {

// Every 32-bit resource file opens with an empty entry whose type and name
// are both the number 0; a 16-bit file has no such entry.
constexpr std::size_t kNullEntrySize = 32;
constexpr std::size_t kFixedHeaderTail = 16; // DataVersion .. Characteristics

// An entry's type and name are never absent.
Id read_id(ByteReader &header, const char *field) {
  Id id = header.id(field);
  if (!id.present()) {
    header.fail(std::string("empty ") + field);
  }
  return id;
}

char16_t ascii_upper(char16_t c) { return c >= u'a' && c <= u'z' ? c - (u'a' - u'A') : c; }

bool same_id(const Id &a, const Id &b) {
  if (a.number || b.number) {
    return a.number == b.number;
  }
  return std::ranges::equal(
      a.name, b.name, [](char16_t x, char16_t y) { return ascii_upper(x) == ascii_upper(y); });
}

bool is_null_entry(const Entry &entry) {
  return entry.data.empty() && entry.type == Id::of(std::uint16_t{0}) &&
         entry.name == Id::of(std::uint16_t{0});
}

// Reads the entry at the reader's offset and leaves the reader after its
// data and padding.
Entry read_entry(ByteReader &file) {
  std::uint32_t data_size = file.u32("entry data size");
  std::uint32_t header_size = file.u32("entry header size");
  if (header_size < 8 + 4 + 4 + kFixedHeaderTail) {
    file.fail("entry header size " + std::to_string(header_size) + " too small");
  }
  if (header_size % 4 != 0) {
    file.fail("entry header size " + std::to_string(header_size) + " not a multiple of four");
  }

  // The type, name and fixed fields must all lie inside the declared header.
  std::size_t header_start = file.offset();
  ByteReader header(file.take(header_size - 8, "entry header"), "resource file", header_start);
  Entry entry;
  entry.type = read_id(header, "resource type");
  entry.name = read_id(header, "resource name");
  header.align4();
  header.u32("data version");
  header.u16("memory flags");
  entry.language = header.u16("language");
  header.u32("version");
  header.u32("characteristics");

  entry.data = file.take(data_size, "resource data");
  file.align4();
  return entry;
}

} // namespace

ResourceFile::ResourceFile(std::span<const std::uint8_t> bytes) {
  ByteReader file(bytes, "resource file");
  if (bytes.size() < kNullEntrySize) {
    file.fail("too short for a 32-bit resource file");
  }
  Entry first = read_entry(file);
  if (!is_null_entry(first) || file.offset() != kNullEntrySize) {
    throw FormatError("resource file: not a 32-bit resource file (no empty first entry)");
  }
  while (file.remaining() > 0) {
    entries_.push_back(read_entry(file));
  }
}

const Entry *ResourceFile::find(const Id &type, const Id &name, std::uint16_t language) const {
  auto match = std::ranges::find_if(entries_, [&](const Entry &entry) {
    return entry.language == language && same_id(entry.type, type) && same_id(entry.name, name);
  });
  return match == entries_.end() ? nullptr : &*match;
}

} // namespace res
