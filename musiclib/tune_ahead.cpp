/*
 * Hands out a tune's frames from a chunk rendered ahead; read renders the next chunk only once
 * next_ has caught up with kept_, and clear empties the chunk so the next read renders afresh.
 */
#include "musiclib/tune_ahead.h"

#include <algorithm>

namespace musiclib {

TuneAhead::TuneAhead(std::size_t chunk_frames) : chunk_(2 * chunk_frames) {}

std::size_t TuneAhead::read(Tune &tune, int rate, std::int16_t *stereo,
                            std::size_t frames) noexcept {
  const std::size_t capacity = chunk_.size() / 2;
  if (capacity == 0) {
    return render_tune(tune, rate, stereo, frames);
  }
  std::size_t done = 0;
  while (done < frames) {
    if (next_ == kept_) {
      // A tune that has ended renders nothing more.
      kept_ = render_tune(tune, rate, chunk_.data(), capacity);
      next_ = 0;
      if (kept_ == 0) {
        break;
      }
    }
    // With 100 frames kept, 90 already read and 32 asked, 10 are copied now and a new chunk
    // supplies the other 22.
    const std::size_t copied = std::min(frames - done, kept_ - next_);
    std::copy_n(chunk_.data() + 2 * next_, 2 * copied, stereo + 2 * done);
    next_ += copied;
    done += copied;
  }
  return done;
}

void TuneAhead::clear() noexcept {
  next_ = 0;
  kept_ = 0;
}

} // namespace musiclib
