// The operations of the library, for a caller on one thread; the music
// itself plays on SDL's audio thread (output.cpp). No exception leaves here.
#include "musiclib/music.h"

#include "musiclib/output.h"
#include "musiclib/playback.h"
#include "musiclib/tune.h"

#include <cstdlib>
#include <utility>

namespace {

using namespace musiclib;

// A fade-out takes 10 ms plus at most one buffer of the audio thread; past this
// the tune is cut rather than the caller kept waiting.
constexpr int kLongestFadeWaitMs = 60;

struct Library {
  bool ready = false;
  int device = 0;
  int rate = 0;
  int bits = 0;
  Playback playback;
};

Library library;

// Fades the playing tune out and takes it from the audio thread; the caller
// then frees it away from the lock.
TunePtr take_tune() {
  {
    OutputLock lock;
    begin_stop(library.playback);
  }
  wait_until_silent(library.playback, kLongestFadeWaitMs);
  OutputLock lock;
  library.playback.level = 0;
  library.playback.ended = false;
  return swap_tune(library.playback, nullptr);
}

bool has_tune() {
  OutputLock lock;
  return library.playback.tune != nullptr;
}

int free_library();

// A program that ends without MUSIC_Free must not leave the audio thread
// mixing a tune while the process tears down what it uses.
void close_at_exit() { free_library(); }

int init(int device, int rate, int bits) {
  if (library.ready) {
    return device == library.device && rate == library.rate && bits == library.bits;
  }
  if (bits != MUSIC_BITS || rate < MUSIC_LOWEST_RATE || rate > MUSIC_HIGHEST_RATE) {
    return 0;
  }
  library.playback = make_playback(rate);
  if (!open_output(device, rate, library.playback)) {
    return 0;
  }
  static const bool closes_at_exit = std::atexit(close_at_exit) == 0;
  (void)closes_at_exit;
  library.ready = true;
  library.device = device;
  library.rate = rate;
  library.bits = bits;
  return 1;
}

int load(int source, const void *data, int offset, int length, int flags) {
  if (!library.ready || source != MUSIC_SOURCE_MEMORY || data == nullptr || offset < 0 ||
      length <= 0) {
    return 0;
  }
  // Decoding takes a while: it happens before the audio thread is disturbed, and
  // a failure leaves the loaded tune, if any, as it was.
  TunePtr tune = decode_tune(static_cast<const unsigned char *>(data) + offset,
                             static_cast<std::size_t>(length), (flags & MUSIC_FLAG_LOOP) != 0);
  if (!tune) {
    return 0;
  }
  TunePtr previous = take_tune();
  OutputLock lock;
  swap_tune(library.playback, std::move(tune));
  return 1;
}

int play() {
  if (!library.ready) {
    return 0;
  }
  OutputLock lock;
  return start(library.playback);
}

int free_music() {
  if (!library.ready || !has_tune()) {
    return 0;
  }
  take_tune();
  return 1;
}

int attach_sound(MUSIC_SoundRender render, void *context) {
  if (!library.ready) {
    return 0;
  }
  OutputLock lock;
  library.playback.sound = render;
  library.playback.sound_context = render ? context : nullptr;
  return 1;
}

int change_sound(void (*change)(void *), void *context) {
  if (!library.ready || change == nullptr) {
    return 0;
  }
  OutputLock lock;
  change(context);
  return 1;
}

int free_library() {
  if (!library.ready) {
    return 0;
  }
  attach_sound(nullptr, nullptr);
  take_tune();
  close_output();
  library.ready = false;
  return 1;
}

} // namespace

extern "C" {

int MUSIC_GetVersion(void) { return MUSIC_VERSION; }

int MUSIC_Init(int device, int rate, int bits) {
  try {
    return init(device, rate, bits);
  } catch (...) {
    return 0;
  }
}

int MUSIC_MusicLoad(int source, const void *data, int offset, int length, int flags) {
  try {
    return load(source, data, offset, length, flags);
  } catch (...) {
    return 0;
  }
}

int MUSIC_MusicPlay(void) {
  try {
    return play();
  } catch (...) {
    return 0;
  }
}

int MUSIC_MusicFree(void) {
  try {
    return free_music();
  } catch (...) {
    return 0;
  }
}

int MUSIC_Free(void) {
  try {
    return free_library();
  } catch (...) {
    return 0;
  }
}

int MUSIC_SoundAttach(MUSIC_SoundRender render, void *context) {
  return attach_sound(render, context);
}

int MUSIC_SoundChange(void (*change)(void *context), void *context) {
  try {
    return change_sound(change, context);
  } catch (...) {
    return 0;
  }
}
}
