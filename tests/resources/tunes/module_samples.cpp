/*
 * Reads the sample headers of a ProTracker ("M.K.") or Impulse Tracker ("IMPM") module and returns
 * each sample's name, its data in 8-bit steps and its loop bounds. The format is chosen by its
 * tag. Any header that points past the file, or an Impulse sample in a form that is not decoded,
 * makes the whole result empty rather than partial.
 */
#include "tests/resources/tunes/module_samples.h"

#include <algorithm>
#include <string_view>

namespace {

// ProTracker fields are big-endian and Impulse Tracker fields little-endian.
unsigned be16(const std::vector<std::uint8_t> &b, std::size_t at) {
  return (b[at] << 8) | b[at + 1];
}
unsigned le16(const std::vector<std::uint8_t> &b, std::size_t at) {
  return b[at] | (b[at + 1] << 8);
}
std::uint32_t le32(const std::vector<std::uint8_t> &b, std::size_t at) {
  return le16(b, at) | (static_cast<std::uint32_t>(le16(b, at + 2)) << 16);
}

// Cuts a fixed-width field at its first NUL; with no NUL, find gives npos and the whole field is
// kept.
std::string text(const std::vector<std::uint8_t> &b, std::size_t at, std::size_t length) {
  std::string out(b.begin() + static_cast<long>(at), b.begin() + static_cast<long>(at + length));
  return out.substr(0, out.find('\0'));
}

// The size check comes first, so a tag near the end of a short file is never compared past the
// end.
bool tagged(const std::vector<std::uint8_t> &b, std::size_t at, std::string_view tag) {
  return b.size() >= at + tag.size() &&
         std::equal(tag.begin(), tag.end(), b.begin() + static_cast<long>(at));
}

// 31 sample headers of 30 bytes after the title, lengths in 16-bit words;
// the sample data follows the patterns, in header order.
std::vector<ModuleSample> protracker_samples(const std::vector<std::uint8_t> &b) {
  // The pattern count is the highest entry of the 128-byte order table plus one. Each pattern
  // takes 1024 bytes after the 1084-byte header, so a highest entry of 3 puts the sample data at
  // 1084 + 4096 = 5180.
  const unsigned patterns = 1u + *std::max_element(b.begin() + 952, b.begin() + 1080);
  std::size_t data_at = 1084 + 1024u * patterns;
  std::vector<ModuleSample> samples;
  for (std::size_t index = 0; index < 31; ++index) {
    const std::size_t header = 20 + 30 * index;
    ModuleSample sample;
    sample.name = text(b, header, 22);
    const std::size_t length = 2u * be16(b, header + 22);
    const std::size_t loop_words = be16(b, header + 28);
    // A loop of one word or none means no loop, and both bounds stay 0.
    if (loop_words > 1) {
      sample.loop_start = 2u * be16(b, header + 26);
      sample.loop_end = sample.loop_start + 2 * loop_words;
    }
    if (data_at + length > b.size() || sample.loop_end > length) {
      return {};
    }
    for (std::size_t i = 0; i < length; ++i) {
      sample.data.push_back(static_cast<std::int8_t>(b[data_at + i]));
    }
    data_at += length;
    samples.push_back(std::move(sample));
  }
  return samples;
}

// Uncompressed samples only, 8 or 16 bits, signed; the program's tunes are
// written that way.
std::vector<ModuleSample> impulse_samples(const std::vector<std::uint8_t> &b) {
  const unsigned orders = le16(b, 0x20), instruments = le16(b, 0x22), count = le16(b, 0x24);
  std::vector<ModuleSample> samples;
  for (unsigned index = 0; index < count; ++index) {
    // After the header and the order list comes a table of 32-bit offsets, instruments' first, so
    // the sample offsets start past them.
    const std::size_t header = le32(b, 0xC0 + orders + 4 * (instruments + index));
    if (!tagged(b, header, "IMPS")) {
      return {};
    }
    const unsigned flags = b[header + 0x12];
    const bool sixteen = flags & 2, looped = flags & 16;
    ModuleSample sample;
    sample.name = text(b, header + 0x14, 26);
    const std::size_t length = le32(b, header + 0x30), at = le32(b, header + 0x48);
    // Flag 8 marks a compressed sample and bit 1 of byte 0x2E marks signed data.
    if ((flags & 8) || !(b[header + 0x2E] & 1) || at + length * (sixteen ? 2 : 1) > b.size()) {
      return {};
    }
    if (looped) {
      sample.loop_start = le32(b, header + 0x34);
      // The loop end is clamped to the sample's length.
      sample.loop_end = std::min<std::size_t>(le32(b, header + 0x38), length);
    }
    for (std::size_t i = 0; i < length; ++i) {
      // 16-bit values are divided by 256 into 8-bit steps, so 32767 becomes about 127.996.
      sample.data.push_back(sixteen ? static_cast<std::int16_t>(le16(b, at + 2 * i)) / 256.0
                                    : static_cast<std::int8_t>(b[at + i]));
    }
    samples.push_back(std::move(sample));
  }
  return samples;
}

} // namespace

std::vector<ModuleSample> module_samples(const std::vector<std::uint8_t> &bytes) {
  if (tagged(bytes, 1080, "M.K.")) {
    return protracker_samples(bytes);
  }
  // The file must hold at least 0xC0 bytes, so the counts and the offset table start can be read.
  if (tagged(bytes, 0, "IMPM") && bytes.size() >= 0xC0) {
    return impulse_samples(bytes);
  }
  return {};
}
