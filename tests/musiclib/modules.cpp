/*
 * Builds, in memory, the bytes of a minimal ProTracker module and reads the program's tunes from
 * disk. make_tiny_module lays out the header first: the title, 31 sample headers, the song length
 * and order list, and the "M.K." tag. One pattern follows, then the sample data. Multi-byte fields
 * are big-endian, written through put_be16. read_tune joins a name to the tunes directory and
 * returns read_bytes of that path.
 */
#include "tests/musiclib/modules.h"

#include "tests/musiclib/pcm.h"

#include <algorithm>
#include <cstddef>

namespace {

constexpr std::size_t kTitleBytes = 20;
constexpr std::size_t kSampleHeaderBytes = 30;
constexpr std::size_t kSampleCount = 31;
constexpr std::size_t kOrderBytes = 128;
constexpr std::size_t kRowsPerPattern = 64;
constexpr std::size_t kChannels = 4;
constexpr std::size_t kCellBytes = 4;
constexpr std::size_t kSquareWaveBytes = 32;

void put_be16(std::vector<std::uint8_t> &bytes, std::size_t at, unsigned value) {
  bytes[at] = static_cast<std::uint8_t>(value >> 8);
  bytes[at + 1] = static_cast<std::uint8_t>(value & 0xFF);
}

} // namespace

std::vector<std::uint8_t> make_tiny_module(int period) {
  // 20 + 31 * 30 + 2 + 128 + 4 = 1084 bytes, so the pattern starts at offset 1084, and the whole
  // module is 1084 + 1024 + 32 = 2140 bytes.
  const std::size_t header_bytes =
      kTitleBytes + kSampleCount * kSampleHeaderBytes + 2 + kOrderBytes + 4;
  const std::size_t pattern_bytes = kRowsPerPattern * kChannels * kCellBytes;
  std::vector<std::uint8_t> bytes(header_bytes + pattern_bytes + kSquareWaveBytes, 0);

  std::copy_n("tiny test tune", 14, bytes.begin());

  // Sample 1: a looped square wave at full volume; lengths count 16-bit words.
  const std::size_t sample = kTitleBytes;
  std::copy_n("square", 6, bytes.begin() + static_cast<std::ptrdiff_t>(sample));
  // 32 bytes of wave are 16 words; the loop at offset 26 starts at word 0 and runs the same 16
  // words, so the whole wave repeats.
  put_be16(bytes, sample + 22, kSquareWaveBytes / 2);
  bytes[sample + 25] = 64;
  put_be16(bytes, sample + 26, 0);
  put_be16(bytes, sample + 28, kSquareWaveBytes / 2);

  const std::size_t song = kTitleBytes + kSampleCount * kSampleHeaderBytes;
  bytes[song] = 1; // one position in the order list, playing pattern 0
  bytes[song + 1] = 127;
  std::copy_n("M.K.", 4, bytes.begin() + static_cast<std::ptrdiff_t>(song + 2 + kOrderBytes));

  // Row 0, channel 0: sample 1 at `period`, no effect.
  const std::size_t cell = header_bytes;
  // The period fills the cell's low 12 bits; for 428 (0x01AC) the top nibble, which holds the
  // sample number's high bits, stays 0.
  put_be16(bytes, cell, static_cast<unsigned>(period));
  // The high nibble of the third byte is the sample number's low bits, here 1; the low nibble, the
  // effect, is 0.
  bytes[cell + 2] = 1 << 4;

  const std::size_t wave = header_bytes + pattern_bytes;
  for (std::size_t i = 0; i < kSquareWaveBytes; ++i) {
    // The two halves are equal and opposite as signed 8-bit samples, giving a square wave with no
    // offset.
    bytes[wave + i] = i < kSquareWaveBytes / 2 ? 0x60 : 0xA0;
  }
  return bytes;
}

std::vector<std::uint8_t> read_tune(const std::string &name) {
  return read_bytes(std::string(ADSR555_TUNES_DIR) + "/" + name);
}
