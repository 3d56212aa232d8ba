// MUSIC_MusicLoad on any bytes, with the library initialised on SDL's silent
// "dummy" output. A load that fails returns 0 and leaves the library as it was:
// the tune loaded before still plays and a good module still loads. Whatever
// libopenmpt accepts is also rendered for a second, as the audio thread
// would, to reach the mixing of damaged modules.
#include "musiclib/music.h"
#include "musiclib/tune.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

constexpr int kRate = 44100;
constexpr std::size_t kRenderedFrames = kRate; // one second
constexpr int kGoodModuleEvery = 256;

std::vector<std::uint8_t> good_module;
int inputs = 0;

[[noreturn]] void fail(const char *what) {
  std::fprintf(stderr, "%s\n", what);
  std::abort();
}

void load_good_module() {
  if (MUSIC_MusicLoad(MUSIC_SOURCE_MEMORY, good_module.data(), 0,
                      static_cast<int>(good_module.size()), MUSIC_FLAG_LOOP) == 0) {
    fail("the main tune no longer loads");
  }
  if (MUSIC_MusicPlay() == 0) {
    fail("the main tune does not play");
  }
}

void render_a_while(const std::uint8_t *data, std::size_t size) {
  musiclib::TunePtr tune = musiclib::decode_tune(data, size, true);
  if (!tune) {
    return;
  }
  static std::vector<std::int16_t> stereo(2 * kRenderedFrames);
  musiclib::render_tune(*tune, kRate, stereo.data(), kRenderedFrames);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  std::ifstream file(ADSR555_MAIN_TUNE, std::ios::binary);
  good_module.assign(std::istreambuf_iterator<char>(file), {});
  if (good_module.empty()) {
    fail("cannot read " ADSR555_MAIN_TUNE);
  }
  if (MUSIC_Init(MUSIC_DEFAULT_DEVICE, kRate, MUSIC_BITS) == 0) {
    fail("no dummy audio output");
  }
  load_good_module();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  const int length = static_cast<int>(size);
  const int loaded = MUSIC_MusicLoad(MUSIC_SOURCE_MEMORY, data, 0, length, MUSIC_FLAG_LOOP);
  if (loaded == 0) {
    // The tune that played before the failed load still does.
    if (MUSIC_MusicPlay() == 0) {
      fail("a failed load left nothing to play");
    }
  } else {
    MUSIC_MusicPlay();
  }
  if (loaded != 0 || ++inputs % kGoodModuleEvery == 0) {
    load_good_module();
  }
  render_a_while(data, size);
  return 0;
}
