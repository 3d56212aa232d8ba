#include "tests/robust/resource_faults.h"

#include "platform/win32.h"
#include "resources/resource_ids.h"

#include <SDL.h>

#include <cstdint>
#include <cstring>
#include <map>
#include <vector>

// The symbols are the C++ names of the Win32-style calls (see win32.h).
#define REAL_FIND __real__Z13FindResourceAP11HINSTANCE__PKcS2_
#define WRAP_FIND __wrap__Z13FindResourceAP11HINSTANCE__PKcS2_
#define REAL_LOCK __real__Z12LockResourceP9HGLOBAL__
#define WRAP_LOCK __wrap__Z12LockResourceP9HGLOBAL__

extern "C" HRSRC REAL_FIND(HMODULE module, LPCSTR name, LPCSTR type);
extern "C" LPVOID REAL_LOCK(HGLOBAL loaded);
extern "C" SDL_AudioDeviceID __real_SDL_OpenAudioDevice(const char *, int, const SDL_AudioSpec *,
                                                        SDL_AudioSpec *, int);

namespace {

ModuleFault fault = ModuleFault::none;
SDL_AudioDeviceID opened_device = 0;

bool is_module_type(LPCSTR type) {
  return reinterpret_cast<std::uintptr_t>(type) > 0xFFFF &&
         std::strcmp(type, MODULE_RESOURCE_TYPE) == 0;
}

// Garbage of the module's length: bytes that no module format starts with.
const void *garbage_like(const void *bytes) {
  static std::map<WORD, std::vector<unsigned char>> kept;
  for (const WORD number : {WORD{IDR_MAIN_TUNE}, WORD{IDR_LEVEL2_TUNE}}) {
    const HRSRC found = REAL_FIND(nullptr, MAKEINTRESOURCEA(number), MODULE_RESOURCE_TYPE);
    if (found == nullptr || REAL_LOCK(LoadResource(nullptr, found)) != bytes) {
      continue;
    }
    std::vector<unsigned char> &garbage = kept[number];
    if (garbage.empty()) {
      garbage.resize(SizeofResource(nullptr, found));
      std::uint32_t state = number;
      for (unsigned char &byte : garbage) {
        state = state * 1664525u + 1013904223u;
        byte = static_cast<unsigned char>(state >> 24);
      }
    }
    return garbage.data();
  }
  return bytes;
}

} // namespace

void set_module_fault(ModuleFault new_fault) { fault = new_fault; }

unsigned last_audio_device() { return opened_device; }

extern "C" HRSRC WRAP_FIND(HMODULE module, LPCSTR name, LPCSTR type) {
  if (fault == ModuleFault::missing && is_module_type(type)) {
    return nullptr;
  }
  return REAL_FIND(module, name, type);
}

extern "C" LPVOID WRAP_LOCK(HGLOBAL loaded) {
  LPVOID bytes = REAL_LOCK(loaded);
  if (fault == ModuleFault::corrupt && bytes != nullptr) {
    return const_cast<void *>(garbage_like(bytes));
  }
  return bytes;
}

extern "C" SDL_AudioDeviceID __wrap_SDL_OpenAudioDevice(const char *device, int capture,
                                                        const SDL_AudioSpec *desired,
                                                        SDL_AudioSpec *obtained, int changes) {
  opened_device = __real_SDL_OpenAudioDevice(device, capture, desired, obtained, changes);
  return opened_device;
}
