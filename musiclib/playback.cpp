#include "musiclib/playback.h"

#include <algorithm>

namespace musiclib {

namespace {

constexpr int kRampsPerSecond = 100;

void fill_silence(std::int16_t *out, std::size_t frames) { std::fill_n(out, 2 * frames, 0); }

// Scales each frame by level / ramp_frames while the level moves one step
// towards its target per frame; a tune at its target level passes unchanged.
void apply_ramp(Playback &playback, std::int16_t *out, std::size_t frames) {
  const int target = playback.on ? playback.ramp_frames : 0;
  for (std::size_t frame = 0; frame < frames && playback.level != target; ++frame) {
    for (int channel = 0; channel < 2; ++channel) {
      std::int16_t &sample = out[2 * frame + channel];
      sample = static_cast<std::int16_t>(sample * playback.level / playback.ramp_frames);
    }
    playback.level += playback.on ? 1 : -1;
  }
}

} // namespace

Playback make_playback(int rate) {
  Playback playback;
  playback.rate = rate;
  playback.ramp_frames = std::max(1, rate / kRampsPerSecond);
  return playback;
}

void mix(Playback &playback, std::int16_t *out, std::size_t frames) noexcept {
  if (is_silent(playback)) {
    fill_silence(out, frames);
    return;
  }
  // A fade-out needs only its remaining frames of the tune; the rest is silence.
  const std::size_t wanted =
      playback.on ? frames : std::min(frames, static_cast<std::size_t>(playback.level));
  const std::size_t rendered = render_tune(*playback.tune, playback.rate, out, wanted);
  if (playback.level != (playback.on ? playback.ramp_frames : 0))
    apply_ramp(playback, out, rendered);
  if (rendered < wanted) {
    playback.on = false;
    playback.level = 0;
    playback.ended = true;
  }
  fill_silence(out + 2 * rendered, frames - rendered);
}

bool start(Playback &playback) noexcept {
  if (!playback.tune)
    return false;
  if (playback.ended) {
    rewind_tune(*playback.tune);
    playback.ended = false;
  }
  playback.on = true;
  return true;
}

void begin_stop(Playback &playback) noexcept { playback.on = false; }

bool is_silent(const Playback &playback) noexcept {
  return !playback.tune || (!playback.on && playback.level == 0);
}

} // namespace musiclib
