#pragma once

// A WAV file's bytes: RIFF, 16-bit PCM, one channel, as every audio program
// reads it. Written here rather than through a library because the format is
// one fixed 44-byte header, and the Windows build of the calculator writes it too.

#include <cstdint>
#include <string>
#include <vector>

namespace synth {

std::string wav_bytes(const std::vector<std::int16_t> &mono, int rate);

} // namespace synth
