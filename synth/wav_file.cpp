/*
 * Writes the 44-byte RIFF/WAVE header for mono 16-bit PCM and then the samples, every field
 * little-endian, one byte at a time.
 */
#include "synth/wav_file.h"

namespace synth {

namespace {

// RIFF is little-endian whatever the machine.
void put(std::string &out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) {
    out.push_back(static_cast<char>((value >> (8 * i)) & 0xff));
  }
}

constexpr std::uint32_t kFormatPcm = 1;
constexpr std::uint32_t kChannels = 1;
constexpr std::uint32_t kBytesPerSample = 2;

} // namespace

std::string wav_bytes(const std::vector<std::int16_t> &mono, int rate) {
  const auto data_size = static_cast<std::uint32_t>(mono.size() * kBytesPerSample);
  std::string out;
  out.reserve(44 + data_size);
  out += "RIFF";
  // The RIFF size counts everything after its own field: the 36 header bytes that follow plus the
  // data. 1000 samples give 2000 + 36 = 2036.
  put(out, 36 + data_size, 4);
  out += "WAVEfmt ";
  put(out, 16, 4);
  put(out, kFormatPcm, 2);
  put(out, kChannels, 2);
  put(out, static_cast<std::uint32_t>(rate), 4);
  put(out, static_cast<std::uint32_t>(rate) * kChannels * kBytesPerSample, 4); // bytes per second
  put(out, kChannels * kBytesPerSample, 2);                                    // bytes per frame
  put(out, 8 * kBytesPerSample, 2);                                            // bits per sample
  out += "data";
  put(out, data_size, 4);
  for (const std::int16_t sample : mono) {
    // The cast to unsigned keeps the two's-complement bits, so -1 is written as the bytes ff ff.
    put(out, static_cast<std::uint16_t>(sample), 2);
  }
  return out;
}

} // namespace synth
