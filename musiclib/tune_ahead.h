#pragma once

#include "musiclib/tune.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace musiclib {

// The tune rendered ahead of the output, one long chunk at a time. The audio
// thread wakes every 23 ms with cold caches; rendering a whole chunk in one of
// those wake-ups and copying it out over the next ones costs the tune a third
// to a half of what rendering each buffer on its own does (docs/benchmarks.md). The
// frames come out exactly as a straight render of the tune gives them; only
// the moment they are rendered changes. Only the tune is rendered ahead:
// whatever is mixed over it (the ramps, the caller's sound) still follows
// each buffer.
class TuneAhead {
public:
  TuneAhead() = default;
  // Allocates the chunk (`chunk_frames` stereo frames) now, so that `read`
  // never does. With no chunk, `read` renders straight into the output.
  explicit TuneAhead(std::size_t chunk_frames);

  // Copies the next `frames` frames of `tune` into `stereo`, rendering the next
  // chunk whenever the frames kept ahead run out. Returns the frames written;
  // fewer than asked means the tune has ended. Neither allocates nor blocks.
  std::size_t read(Tune &tune, int rate, std::int16_t *stereo, std::size_t frames) noexcept;

  // Forgets the frames kept ahead: the tune was replaced or went back to its
  // start, and what comes next is rendered afresh.
  void clear() noexcept;

private:
  std::vector<std::int16_t> chunk_; // interleaved stereo
  std::size_t next_ = 0;            // the first frame of the chunk not yet read
  std::size_t kept_ = 0;            // frames the last render put in the chunk
};

} // namespace musiclib
