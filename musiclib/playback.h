#pragma once

#include "musiclib/music.h"
#include "musiclib/tune.h"
#include "musiclib/tune_ahead.h"

#include <cstddef>
#include <cstdint>

namespace musiclib {

// What the audio thread plays, and how loud. Both threads reach it only while
// holding the output's lock (see output.h); the audio thread's side is `mix`.
//
// `level` runs from 0 (silent) to `ramp_frames` (full volume), one step per
// frame towards full while `on` and towards silence otherwise: starting and
// stopping a tune are short linear ramps instead of the click of a cut.
struct Playback {
  // Replaced only through swap_tune, which also clears what was rendered ahead.
  TunePtr tune;
  TuneAhead ahead;
  int rate = 0;
  int ramp_frames = 1;
  int level = 0;
  bool on = false;
  bool ended = false; // the tune played to its end; it rewinds at the next start
  // The caller's sound over the tune (MUSIC_SoundAttach), and how far the
  // tune is ducked for it: 0 not at all, 1 fully; one step of duck_step per
  // frame while the sound sounds, of restore_step once it has stopped.
  MUSIC_SoundRender sound = nullptr;
  void *sound_context = nullptr;
  double duck = 0;
  double duck_step = 1;
  double restore_step = 1;
};

// The tune's level while fully ducked under a sound.
inline constexpr double kDuckedLevel = 0.25;

// Ramps last 10 ms: long enough to hide the cut, short enough that the caller
// of a stop does not wait for it. The tune is rendered 200 ms ahead at a time
// (see tune_ahead.h).
Playback make_playback(int rate);

// Puts `tune` (null for none) in the place of the loaded one and returns that
// one. The frames rendered ahead of the old tune go with it: the next buffer
// plays the new one from its start.
TunePtr swap_tune(Playback &playback, TunePtr tune) noexcept;

// Fills `frames` stereo frames of `out`: the tune, ramped, or silence, and the
// caller's sound over it, the tune ducked under it. Runs on the audio thread,
// so it neither allocates nor blocks.
void mix(Playback &playback, std::int16_t *out, std::size_t frames) noexcept;

// Starts the tune playing (from its start if it had ended). A tune that already
// plays goes on undisturbed. False when no tune is loaded.
bool start(Playback &playback) noexcept;

// Asks for a fade to silence; `mix` completes it.
void begin_stop(Playback &playback) noexcept;

// True once nothing more will be heard until the next start.
bool is_silent(const Playback &playback) noexcept;

} // namespace musiclib
