#include "shell/music_resource.h"

#include "musiclib/music.h"
#include "resources/resource_ids.h"
#include "trace/startup_trace.h"

#include <system_error>
#include <thread>

namespace {
std::thread g_starting_module;
// The tune of the program's present dialog, playing or not.
HRSRC g_current_module = nullptr;
bool g_music_on = true;
} // namespace

HRSRC find_module_resource(WORD number) {
  return FindResourceA(nullptr, MAKEINTRESOURCEA(number), MODULE_RESOURCE_TYPE);
}

void play_found_module(HRSRC module) {
  g_current_module = module;
  if (!g_music_on) {
    return;
  }
  MUSIC_MusicFree();
  const DWORD length = SizeofResource(nullptr, module);
  // The bytes stay in the program image for the whole run: no copy, no release.
  const void *bytes = LockResource(LoadResource(nullptr, module));
  if (MUSIC_MusicLoad(MUSIC_SOURCE_MEMORY, bytes, 0, static_cast<int>(length), MUSIC_FLAG_LOOP) !=
      0) {
    MUSIC_MusicPlay();
  }
}

void start_found_module(HRSRC module) {
  finish_started_module();
  g_current_module = module;
  if (!g_music_on) {
    return; // nothing to load: no thread either
  }
  try {
    g_starting_module = std::thread([module] {
      play_found_module(module);
      mark_startup("tune playing");
    });
  } catch (const std::system_error &) {
    play_found_module(module); // no thread to spare: before the dialog, as it comes
  }
}

void finish_started_module() {
  if (g_starting_module.joinable()) {
    g_starting_module.join();
  }
}

void play_module_resource(WORD number) {
  finish_started_module();
  play_found_module(find_module_resource(number));
}

bool music_on() { return g_music_on; }

void set_music_on(bool on) {
  finish_started_module();
  if (on == g_music_on) {
    return;
  }
  g_music_on = on;
  if (!g_current_module) {
    return;
  }
  if (on) {
    play_found_module(g_current_module);
  } else {
    MUSIC_MusicFree(); // fades out: no click
  }
}

void start_music_on(bool on) {
  finish_started_module();
  g_current_module = nullptr;
  g_music_on = on;
}
