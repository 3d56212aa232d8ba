#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Interleaved 16-bit stereo, as the library plays it and as SDL's disk driver
// writes it.
using Pcm = std::vector<std::int16_t>;

constexpr int kRate = 44100;
constexpr std::size_t kFramesPerSecond = kRate;

Pcm read_pcm_file(const std::string &path);

// Root mean square of the samples of frames [first, first + count), over both
// channels; 0 for an empty range.
double rms(const Pcm &pcm, std::size_t first, std::size_t count);

// The largest magnitude of a sample in frames [first, first + count).
int peak(const Pcm &pcm, std::size_t first, std::size_t count);

// Index of the first frame with a nonzero sample; the frame count if none.
std::size_t first_sounding_frame(const Pcm &pcm);

// The longest run of frames at or below `threshold` in every channel, between
// frame `from` and the last frame that is louder than that.
std::size_t longest_quiet_run(const Pcm &pcm, std::size_t from, int threshold);

inline std::size_t frame_count(const Pcm &pcm) { return pcm.size() / 2; }

// The bytes of a file, or an empty vector if it cannot be read.
std::vector<std::uint8_t> read_bytes(const std::string &path);
