#include "musiclib/playback.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace musiclib {

namespace {

constexpr int kRampsPerSecond = 100;
// The tune is rendered this far ahead in one go: 8820 frames at 44.1 kHz, the
// time of 8.6 of the output's buffers. Longer chunks save little more (the
// benchmark's figures are in docs/benchmarks.md).
constexpr int kChunksPerSecond = 5;
constexpr double kDuckSeconds = 0.03;
constexpr double kRestoreSeconds = 0.3;
// The sound is mixed by pieces of this many frames, in a buffer on the stack.
constexpr std::size_t kSoundChunk = 512;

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

// The tune's gain for a duck between 0 and 1: an S-shaped way down and back,
// so that the level has no corner a listener would hear as a bump.
double duck_gain(double duck) {
  const double eased = duck * duck * (3 - 2 * duck);
  return 1 - (1 - kDuckedLevel) * eased;
}

std::int16_t clipped(double sample) {
  return static_cast<std::int16_t>(std::clamp(std::lround(sample), -32768L, 32767L));
}

// Adds one piece of the caller's sound to the tune, ducking the tune.
void mix_sound_chunk(Playback &playback, std::int16_t *out, std::size_t frames) {
  std::array<float, 2 * kSoundChunk> sound{};
  const bool sounds = playback.sound && playback.sound(playback.sound_context, sound.data(),
                                                       static_cast<int>(frames)) != 0;
  for (std::size_t frame = 0; frame < frames; ++frame) {
    playback.duck = sounds ? std::min(1.0, playback.duck + playback.duck_step)
                           : std::max(0.0, playback.duck - playback.restore_step);
    const double gain = duck_gain(playback.duck);
    for (std::size_t channel = 0; channel < 2; ++channel) {
      const std::size_t i = 2 * frame + channel;
      out[i] = clipped(out[i] * gain + sound[i] * 32767.0);
    }
  }
}

void mix_sound(Playback &playback, std::int16_t *out, std::size_t frames) {
  for (std::size_t done = 0; done < frames; done += kSoundChunk) {
    mix_sound_chunk(playback, out + 2 * done, std::min(kSoundChunk, frames - done));
  }
}

void mix_tune(Playback &playback, std::int16_t *out, std::size_t frames) {
  if (is_silent(playback)) {
    fill_silence(out, frames);
    return;
  }
  // A fade-out needs only its remaining frames of the tune; the rest is silence.
  const std::size_t wanted =
      playback.on ? frames : std::min(frames, static_cast<std::size_t>(playback.level));
  const std::size_t rendered = playback.ahead.read(*playback.tune, playback.rate, out, wanted);
  if (playback.level != (playback.on ? playback.ramp_frames : 0)) {
    apply_ramp(playback, out, rendered);
  }
  if (rendered < wanted) {
    playback.on = false;
    playback.level = 0;
    playback.ended = true;
  }
  fill_silence(out + 2 * rendered, frames - rendered);
}

} // namespace

Playback make_playback(int rate) {
  Playback playback;
  playback.rate = rate;
  playback.ramp_frames = std::max(1, rate / kRampsPerSecond);
  playback.ahead = TuneAhead(static_cast<std::size_t>(std::max(1, rate / kChunksPerSecond)));
  playback.duck_step = 1 / (kDuckSeconds * rate);
  playback.restore_step = 1 / (kRestoreSeconds * rate);
  return playback;
}

void mix(Playback &playback, std::int16_t *out, std::size_t frames) noexcept {
  mix_tune(playback, out, frames);
  // A sound detached while the tune was ducked still lets the tune come back.
  if (playback.sound || playback.duck > 0) {
    mix_sound(playback, out, frames);
  }
}

TunePtr swap_tune(Playback &playback, TunePtr tune) noexcept {
  playback.ahead.clear();
  std::swap(playback.tune, tune);
  return tune;
}

bool start(Playback &playback) noexcept {
  if (!playback.tune) {
    return false;
  }
  if (playback.ended) {
    rewind_tune(*playback.tune);
    playback.ahead.clear();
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
