#include "shell/music_resource.h"

#include "musiclib/music.h"
#include "resources/resource_ids.h"

namespace {
constexpr int kFromMemory = 1;
constexpr int kLoopForever = 4;
} // namespace

HRSRC find_module_resource(WORD number) {
  return FindResourceA(nullptr, MAKEINTRESOURCEA(number), MODULE_RESOURCE_TYPE);
}

void play_found_module(HRSRC module) {
  MUSIC_MusicFree();
  const DWORD length = SizeofResource(nullptr, module);
  // The bytes stay in the program image for the whole run: no copy, no release.
  const void *bytes = LockResource(LoadResource(nullptr, module));
  if (MUSIC_MusicLoad(kFromMemory, bytes, 0, static_cast<int>(length), kLoopForever) != 0)
    MUSIC_MusicPlay();
}

void play_module_resource(WORD number) { play_found_module(find_module_resource(number)); }
