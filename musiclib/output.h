#pragma once

#include "musiclib/playback.h"

namespace musiclib {

// The one audio output, on SDL's audio subsystem. Its audio thread mixes
// `playback` into each buffer the device asks for.

// Opens `device` (-1: the system's default output; n >= 0: the n-th output SDL
// lists) at `rate` Hz, 16-bit stereo, and starts it. False when no output can be
// opened; SDL's audio subsystem is then left as it was found.
bool open_output(int device, int rate, Playback &playback) noexcept;

// Stops the audio thread, closes the device and quits the audio subsystem.
void close_output() noexcept;

// While one lives, the audio thread does not touch the playback. Keep it short:
// the audio thread waits on it.
class OutputLock {
public:
  OutputLock() noexcept;
  ~OutputLock();
  OutputLock(const OutputLock &) = delete;
  OutputLock &operator=(const OutputLock &) = delete;
};

// Waits until the audio thread has brought `playback` to silence, or `max_ms`
// milliseconds have gone by; true if it fell silent.
bool wait_until_silent(const Playback &playback, int max_ms) noexcept;

} // namespace musiclib
