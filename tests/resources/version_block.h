#pragma once

// Reads a version resource (VS_VERSIONINFO) into a tree of nodes, for the
// tests of the compiled version block. Malformed bytes throw std::runtime_error.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace res_test {

struct VersionNode {
  std::u16string key;
  std::uint16_t type = 0;            // 1: the value is text, 0: binary
  std::vector<std::uint8_t> value;   // as stored; text includes its terminator
  std::vector<VersionNode> children; // in stored order

  std::u16string text() const; // the value as UTF-16 text, without the terminator
  const VersionNode *child(const std::u16string &key) const;
};

VersionNode read_version_block(std::span<const std::uint8_t> bytes);

} // namespace res_test
