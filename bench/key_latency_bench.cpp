// key_latency_bench [--presses N] [TUNE]
//
// From a key pressed to the first sound of its note in the output buffer,
// through the real path of the program: the music library's own output on
// SDL's "dummy" driver (which asks for buffers at the pace of a sound card),
// at the program's rate and the library's default buffer, the tune playing
// if one is given; the key goes to the synthesiser's keyboard through
// MUSIC_SoundChange, and the keyboard is the sound MUSIC_SoundAttach mixes.
// The time is taken when the key is handed over and when the render call
// that put the first non-zero sample into a buffer returns, the buffer then
// going to the device. Keys come at random moments against the buffers'
// rhythm; the figures are the median, the 95th percentile and the worst.
// Exit status 1 when the 95th percentile is 30 ms or more.
#include "musiclib/music.h"
#include "synth/keyboard.h"
#include "synth/output_rate.h"
#include "synth/pitch.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kRate = synth::kOutputRate; // the program's output
constexpr double kTargetMs = 30;

// A build of the worked example's order: a fast attack, so that the first
// buffer after the key already holds sound.
constexpr BuildValues kBuild{15,   0.6,   1e-5, 10000, 1000, 0.352, 0.4987,
                             9100, 37500, 1600, 6000,  3900, 6154};

struct Bench {
  synth::Keyboard keyboard{{{kBuild}, 0, synth::Wave::saw, kRate}};
  std::atomic<bool> waiting{false};
  std::atomic<bool> sounding{false};
  Clock::time_point heard;
};

int render(void *context, float *stereo, int frames) {
  auto &bench = *static_cast<Bench *>(context);
  const bool sounds = bench.keyboard.render(stereo, frames);
  bool any = false;
  for (int i = 0; i < 2 * frames && !any; ++i) {
    any = stereo[i] != 0;
  }
  if (any && bench.waiting) {
    bench.heard = Clock::now();
    bench.waiting = false;
  }
  bench.sounding = sounds;
  return sounds;
}

std::vector<unsigned char> read_file(const char *path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), {}};
}

double percentile(std::vector<double> values, double share) {
  std::sort(values.begin(), values.end());
  return values[static_cast<std::size_t>(share * static_cast<double>(values.size() - 1))];
}

} // namespace

int main(int argc, char **argv) {
  int presses = 60;
  const char *tune_path = nullptr;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--presses") == 0 && i + 1 < argc) {
      presses = std::max(2, std::atoi(argv[++i]));
    } else {
      tune_path = argv[i];
    }
  }
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  if (MUSIC_Init(MUSIC_DEFAULT_DEVICE, kRate, MUSIC_BITS) == 0) {
    std::fprintf(stderr, "key_latency_bench: no audio output\n");
    return 2;
  }
  std::vector<unsigned char> tune;
  if (tune_path) {
    tune = read_file(tune_path);
    if (tune.empty() || MUSIC_MusicLoad(MUSIC_SOURCE_MEMORY, tune.data(), 0,
                                        static_cast<int>(tune.size()), MUSIC_FLAG_LOOP) == 0) {
      std::fprintf(stderr, "key_latency_bench: the tune does not load\n");
      return 2;
    }
    MUSIC_MusicPlay();
  }
  static Bench bench;
  MUSIC_SoundAttach(render, &bench);
  std::mt19937 random(1);
  std::uniform_int_distribution<int> pause_us(0, 40000);
  std::vector<double> latencies;
  for (int press = 0; press < presses; ++press) {
    std::this_thread::sleep_for(std::chrono::microseconds(pause_us(random)));
    bench.waiting = true;
    const Clock::time_point pressed = Clock::now();
    MUSIC_SoundChange(
        [](void *context) {
          static_cast<Bench *>(context)->keyboard.press(0,
                                                        synth::note_frequency(synth::kDefaultNote));
        },
        &bench);
    while (bench.waiting) {
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    latencies.push_back(std::chrono::duration<double, std::milli>(bench.heard - pressed).count());
    MUSIC_SoundChange([](void *context) { static_cast<Bench *>(context)->keyboard.release(0); },
                      &bench);
    while (bench.sounding) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
  MUSIC_Free();
  const double p95 = percentile(latencies, 0.95);
  std::printf("key to sound: median %.1f ms, 95th percentile %.1f ms (target < %g: %s), worst "
              "%.1f ms over %d keys\n",
              percentile(latencies, 0.5), p95, kTargetMs, p95 < kTargetMs ? "met" : "MISSED",
              percentile(latencies, 1), presses);
  return p95 < kTargetMs ? 0 : 1;
}
