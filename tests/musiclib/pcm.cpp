/*
 * Reads and measures interleaved 16-bit stereo PCM. read_pcm_file turns little-endian bytes into
 * samples. The measuring helpers address frame f as samples 2f and 2f+1, and they stop at
 * frame_count, so ranges that run past the end are cut short rather than read out of bounds.
 */
#include "tests/musiclib/pcm.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>

Pcm read_pcm_file(const std::string &path) {
  const std::vector<std::uint8_t> bytes = read_bytes(path);
  // Whole frames only: 10 bytes give 2 frames, so 4 samples, and the trailing 2 bytes are dropped.
  Pcm pcm(bytes.size() / 4 * 2);
  for (std::size_t i = 0; i < pcm.size(); ++i) {
    // Low byte first; the cast to int16 makes 0xFF, 0xFF read as -1.
    pcm[i] = static_cast<std::int16_t>(bytes[2 * i] | bytes[2 * i + 1] << 8);
  }
  return pcm;
}

double rms(const Pcm &pcm, std::size_t first, std::size_t count) {
  double sum = 0;
  std::size_t samples = 0;
  for (std::size_t frame = first; frame < first + count && frame < frame_count(pcm); ++frame) {
    for (std::size_t channel = 0; channel < 2; ++channel) {
      const double sample = pcm[2 * frame + channel];
      sum += sample * sample;
      ++samples;
    }
  }
  // Averages over the samples actually visited, so a range partly past the end is not diluted by
  // missing frames.
  return samples == 0 ? 0 : std::sqrt(sum / static_cast<double>(samples));
}

int peak(const Pcm &pcm, std::size_t first, std::size_t count) {
  int largest = 0;
  for (std::size_t i = 2 * first; i < 2 * (first + count) && i < pcm.size(); ++i) {
    // The magnitude is taken as int, so -32768 counts as 32768 without overflow.
    largest = std::max(largest, std::abs(static_cast<int>(pcm[i])));
  }
  return largest;
}

std::size_t first_sounding_frame(const Pcm &pcm) {
  for (std::size_t frame = 0; frame < frame_count(pcm); ++frame) {
    if (pcm[2 * frame] != 0 || pcm[2 * frame + 1] != 0) {
      return frame;
    }
  }
  // An empty or all-zero recording gives the frame count, 0 for empty.
  return frame_count(pcm);
}

std::size_t longest_quiet_run(const Pcm &pcm, std::size_t from, int threshold) {
  std::size_t longest = 0;
  std::size_t run = 0;
  for (std::size_t frame = from; frame < frame_count(pcm); ++frame) {
    const bool quiet =
        std::abs(pcm[2 * frame]) <= threshold && std::abs(pcm[2 * frame + 1]) <= threshold;
    if (quiet) {
      ++run;
    } else {
      // A run counts only once something louder follows it: the end of the
      // recording is not a gap.
      longest = std::max(longest, run);
      run = 0;
    }
  }
  return longest;
}

std::vector<std::uint8_t> read_bytes(const std::string &path) {
  std::ifstream file(path, std::ios::binary);
  // A file that fails to open yields no characters, so the result is empty.
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}
