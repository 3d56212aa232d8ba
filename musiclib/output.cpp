#include "musiclib/output.h"

#include <SDL.h>

#include <cstdint>

namespace musiclib {

namespace {

SDL_AudioDeviceID output_device = 0;

constexpr int kChannels = 2;
constexpr int kBytesPerFrame = kChannels * static_cast<int>(sizeof(std::int16_t));
// About 20 ms of sound per buffer: a change of tune is heard within a buffer or
// two, and the audio thread wakes seldom enough to cost nothing.
constexpr int kBufferMs = 20;

Uint16 buffer_frames(int rate) {
  Uint16 frames = 256;
  while (frames < rate * kBufferMs / 1000 && frames < 8192) {
    frames *= 2;
  }
  return frames;
}

// SDL calls this on its audio thread with the device locked, so the playback
// is ours alone for the duration.
void SDLCALL fill_buffer(void *userdata, Uint8 *stream, int length) {
  auto &playback = *static_cast<Playback *>(userdata);
  const int frames = length / kBytesPerFrame;
  mix(playback, reinterpret_cast<std::int16_t *>(stream), static_cast<std::size_t>(frames));
  for (int byte = frames * kBytesPerFrame; byte < length; ++byte) {
    stream[byte] = 0;
  }
}

const char *device_name(int device) {
  if (device == -1) {
    return nullptr; // SDL's default output
  }
  return SDL_GetAudioDeviceName(device, 0);
}

} // namespace

bool open_output(int device, int rate, Playback &playback) noexcept {
  if (output_device != 0 || device < -1) {
    return false;
  }
  // SDL would otherwise catch SIGINT and SIGTERM to post a quit event that
  // nobody here reads, and the program could no longer be stopped by them.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    return false;
  }
  const char *name = device_name(device);
  if (device == -1 || name != nullptr) {
    SDL_AudioSpec wanted{};
    wanted.freq = rate;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = kChannels;
    wanted.samples = buffer_frames(rate);
    wanted.callback = fill_buffer;
    wanted.userdata = &playback;
    // No changes allowed: SDL converts to whatever the device really takes, so
    // the callback always sees exactly this format.
    output_device = SDL_OpenAudioDevice(name, 0, &wanted, nullptr, 0);
  }
  if (output_device == 0) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  SDL_PauseAudioDevice(output_device, 0);
  return true;
}

void close_output() noexcept {
  if (output_device == 0) {
    return;
  }
  SDL_CloseAudioDevice(output_device);
  output_device = 0;
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

OutputLock::OutputLock() noexcept { SDL_LockAudioDevice(output_device); }

OutputLock::~OutputLock() { SDL_UnlockAudioDevice(output_device); }

bool wait_until_silent(const Playback &playback, int max_ms) noexcept {
  const Uint64 deadline = SDL_GetTicks64() + static_cast<Uint64>(max_ms);
  for (;;) {
    {
      OutputLock lock;
      if (is_silent(playback)) {
        return true;
      }
    }
    if (SDL_GetTicks64() >= deadline) {
      return false;
    }
    SDL_Delay(1);
  }
}

} // namespace musiclib
