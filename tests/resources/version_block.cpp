/*
 * Parses a little-endian version resource into a VersionNode tree. read_node reads a node's
 * length, value length and type, its NUL-terminated UTF-16 key, a 4-byte-aligned value, then its
 * children recursively until the node's end; every 16-bit read goes through u16_at, which throws
 * on truncation.
 */
#include "tests/resources/version_block.h"

#include <stdexcept>

namespace res_test {

namespace {

std::uint16_t u16_at(std::span<const std::uint8_t> b, std::size_t at) {
  if (at + 2 > b.size()) {
    throw std::runtime_error("version block: truncated at " + std::to_string(at));
  }
  return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8));
}

std::size_t align4(std::size_t at) { return (at + 3) / 4 * 4; }

// Reads the node at offset start (relative to b, whose offset 0 is aligned).
VersionNode read_node(std::span<const std::uint8_t> b, std::size_t start, std::size_t &end) {
  std::uint16_t length = u16_at(b, start);
  std::uint16_t value_length = u16_at(b, start + 2);
  VersionNode node;
  node.type = u16_at(b, start + 4);
  end = start + length;
  if (length < 6 || end > b.size()) {
    throw std::runtime_error("version block: bad node length at " + std::to_string(start));
  }
  std::size_t at = start + 6;
  for (char16_t c; (c = u16_at(b, at)) != 0; at += 2) {
    node.key.push_back(c);
  }
  // Skips the key's terminator, then pads: a two-unit key ends at offset 10, so the value starts
  // at 12.
  at = align4(at + 2);
  // Text values count UTF-16 units, binary ones bytes.
  std::size_t value_bytes = node.type == 1 ? value_length * 2u : value_length;
  if (at + value_bytes > end) {
    throw std::runtime_error("version block: value past its node at " + std::to_string(start));
  }
  node.value.assign(b.begin() + static_cast<std::ptrdiff_t>(at),
                    b.begin() + static_cast<std::ptrdiff_t>(at + value_bytes));
  at = align4(at + value_bytes);
  while (at < end) {
    std::size_t child_end = 0;
    // Cutting the span at the parent's end makes a child that claims more room throw, while its
    // offsets still count from the same origin.
    node.children.push_back(read_node(b.first(end), at, child_end));
    at = align4(child_end);
  }
  return node;
}

} // namespace

std::u16string VersionNode::text() const {
  std::u16string s;
  // Stops at the first NUL; an odd last byte is dropped.
  for (std::size_t i = 0; i + 1 < value.size(); i += 2) {
    char16_t c = static_cast<char16_t>(value[i] | (value[i + 1] << 8));
    if (c == 0) {
      break;
    }
    s.push_back(c);
  }
  return s;
}

const VersionNode *VersionNode::child(const std::u16string &wanted) const {
  for (const auto &c : children) {
    if (c.key == wanted) {
      return &c;
    }
  }
  return nullptr;
}

VersionNode read_version_block(std::span<const std::uint8_t> bytes) {
  std::size_t end = 0;
  // Bytes after the root node are ignored.
  return read_node(bytes, 0, end);
}

} // namespace res_test
