// music_bench [--render-minutes M] [--realtime-seconds S] TUNE...
//
// The cost of the background music through the real library: MUSIC_Init,
// MUSIC_MusicLoad and MUSIC_MusicPlay, libopenmpt decoding into the library's
// own SDL callback on SDL's audio thread. The program is linked with
// --wrap=SDL_OpenAudioDevice so that the library's callback is timed where SDL
// calls it, and nothing of the library is changed.
//
// Two measures for each tune:
//  - rendered: SDL's "disk" driver writing to /dev/null with no delay, so the
//    audio thread asks for buffer after buffer as fast as it can: M minutes of
//    audio, the callback's CPU time per minute of audio, and underruns;
//  - real time: SDL's "dummy" driver, which asks for buffers at the pace of a
//    sound card: the CPU time of the whole process over S seconds of play, per
//    minute, beside the same process playing nothing for as long, and beside
//    a thread that only sleeps as long between wake-ups: the machine's floor.
// An underrun is a callback that took longer, by the clock on the wall, than
// the buffer it filled lasts: a sound card would have run dry meanwhile. Those
// in which the callback's own CPU time was that long are counted apart: the
// others waited for a core that other programs of a busy machine held.
#include "musiclib/music.h"

#include <SDL.h>

#include <time.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr int kRate = 44100;
constexpr int kBytesPerFrame = 4; // 16-bit stereo
constexpr double kTargetSecondsPerMinute = 0.3;

double clock_seconds(clockid_t clock) {
  timespec t{};
  clock_gettime(clock, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

struct CallbackStats {
  std::atomic<long> calls{0};
  std::atomic<long> frames{0};
  std::atomic<long> underruns{0};
  std::atomic<long> overworked{0}; // underruns in which the callback's own CPU time was too long
  std::atomic<double> cpu_seconds{0};
  std::atomic<double> worst_seconds{0};
  std::atomic<double> worst_cpu_seconds{0};
  std::atomic<long> worst_cpu_call{0};
  void reset() {
    calls = 0;
    frames = 0;
    underruns = 0;
    overworked = 0;
    cpu_seconds = 0;
    worst_seconds = 0;
    worst_cpu_seconds = 0;
    worst_cpu_call = 0;
  }
};

CallbackStats stats;
// Each callback's time on the wall clock, for the percentile; kept without
// allocating on the audio thread.
std::vector<float> durations(1 << 20);
SDL_AudioCallback library_callback = nullptr;
void *library_userdata = nullptr;
// The buffer SDL was asked for, in frames: the dummy driver sleeps for its
// length in whole milliseconds between callbacks.
std::atomic<int> buffer_frames{0};

void SDLCALL timed_callback(void *, Uint8 *stream, int length) {
  const double wall = clock_seconds(CLOCK_MONOTONIC);
  const double cpu = clock_seconds(CLOCK_THREAD_CPUTIME_ID);
  library_callback(library_userdata, stream, length);
  const double took = clock_seconds(CLOCK_MONOTONIC) - wall;
  const double worked = clock_seconds(CLOCK_THREAD_CPUTIME_ID) - cpu;
  const long frames = length / kBytesPerFrame;
  const double lasts = static_cast<double>(frames) / kRate;
  stats.cpu_seconds = stats.cpu_seconds + worked;
  stats.worst_seconds = std::max(stats.worst_seconds.load(), took);
  if (worked > stats.worst_cpu_seconds) {
    stats.worst_cpu_seconds = worked;
    stats.worst_cpu_call = stats.calls.load();
  }
  // Late by the wall clock: the thread may also have waited for a core that
  // other programs held. Late by its own CPU time: the music's fault alone.
  const long call = stats.calls.load();
  if (call < static_cast<long>(durations.size())) {
    durations[static_cast<std::size_t>(call)] = static_cast<float>(took);
  }
  if (took > lasts) {
    ++stats.underruns;
  }
  if (worked > lasts) {
    ++stats.overworked;
  }
  stats.frames += frames;
  ++stats.calls;
}

} // namespace

extern "C" SDL_AudioDeviceID __real_SDL_OpenAudioDevice(const char *, int, const SDL_AudioSpec *,
                                                        SDL_AudioSpec *, int);

extern "C" SDL_AudioDeviceID __wrap_SDL_OpenAudioDevice(const char *device, int capture,
                                                        const SDL_AudioSpec *desired,
                                                        SDL_AudioSpec *obtained, int changes) {
  SDL_AudioSpec timed = *desired;
  library_callback = desired->callback;
  library_userdata = desired->userdata;
  buffer_frames = desired->samples;
  timed.callback = timed_callback;
  timed.userdata = nullptr;
  return __real_SDL_OpenAudioDevice(device, capture, &timed, obtained, changes);
}

namespace {

std::vector<unsigned char> read_file(const char *path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), {}};
}

void use_driver(const char *driver) {
  setenv("SDL_AUDIODRIVER", driver, 1);
  setenv("SDL_DISKAUDIOFILE", "/dev/null", 1);
  setenv("SDL_DISKAUDIODELAY", "0", 1);
}

bool start_tune(const std::vector<unsigned char> &tune) {
  if (MUSIC_Init(MUSIC_DEFAULT_DEVICE, kRate, MUSIC_BITS) == 0) {
    std::fprintf(stderr, "music_bench: no audio output\n");
    return false;
  }
  if (tune.empty()) {
    return true;
  }
  if (MUSIC_MusicLoad(MUSIC_SOURCE_MEMORY, tune.data(), 0, static_cast<int>(tune.size()),
                      MUSIC_FLAG_LOOP) == 0) {
    std::fprintf(stderr, "music_bench: the tune does not load\n");
    MUSIC_Free();
    return false;
  }
  MUSIC_MusicPlay();
  return true;
}

const char *verdict(bool met) { return met ? "met" : "MISSED"; }

bool render(const char *name, const std::vector<unsigned char> &tune, double minutes) {
  use_driver("disk");
  if (!start_tune(tune)) {
    return false;
  }
  // Counted from the tune's first buffer: the disk driver spins through
  // silence, thousands of buffers, while the tune decodes, which would dilute
  // the figure.
  stats.reset();
  const long wanted = static_cast<long>(minutes * 60 * kRate);
  while (stats.frames < wanted) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  MUSIC_Free();
  const double played = static_cast<double>(stats.frames) / kRate / 60;
  const double per_minute = stats.cpu_seconds / played;
  std::printf("music %-10s rendered %.1f min: callback CPU %.3f s per minute of audio "
              "(target <= %.1f: %s); worst callback %.2f ms; most CPU in one callback %.2f ms "
              "(callback %ld) for %.1f ms of audio\n",
              name, played, per_minute, kTargetSecondsPerMinute,
              verdict(per_minute <= kTargetSecondsPerMinute), stats.worst_seconds * 1000,
              stats.worst_cpu_seconds * 1000, stats.worst_cpu_call.load(),
              1000.0 * static_cast<double>(stats.frames) / static_cast<double>(stats.calls) /
                  kRate);
  std::vector<float> taken(durations.begin(),
                           durations.begin() + std::min<long>(stats.calls, durations.size()));
  std::sort(taken.begin(), taken.end());
  const double slow = taken.empty() ? 0 : taken[taken.size() * 999 / 1000];
  std::printf("music %-10s underruns over %.1f min: %ld in %ld callbacks (target 0: %s), "
              "%ld of them with that much CPU time; 99.9%% of callbacks within %.2f ms\n",
              name, played, stats.underruns.load(), stats.calls.load(),
              verdict(stats.underruns == 0), stats.overworked.load(), slow * 1000);
  return per_minute <= kTargetSecondsPerMinute && stats.underruns == 0;
}

// CPU seconds of a thread that only sleeps, as the dummy driver's thread does
// between buffers, for `seconds`: what the machine charges for the output's
// wake-ups alone, with no SDL, no callback and no music. On a virtual machine
// each wake-up costs tens of microseconds, more when the machine is idle.
double wake_up_floor(double seconds, int period_ms) {
  const double cpu = clock_seconds(CLOCK_PROCESS_CPUTIME_ID);
  std::thread sleeper([&] {
    const double until = clock_seconds(CLOCK_MONOTONIC) + seconds;
    while (clock_seconds(CLOCK_MONOTONIC) < until) {
      std::this_thread::sleep_for(std::chrono::milliseconds(period_ms));
    }
  });
  sleeper.join();
  return clock_seconds(CLOCK_PROCESS_CPUTIME_ID) - cpu;
}

// CPU seconds of the whole process over `seconds` of real-time play.
double play_in_real_time(const std::vector<unsigned char> &tune, double seconds, bool &ok) {
  use_driver("dummy");
  stats.reset();
  ok = start_tune(tune);
  if (!ok) {
    return 0;
  }
  const double cpu = clock_seconds(CLOCK_PROCESS_CPUTIME_ID);
  std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
  const double used = clock_seconds(CLOCK_PROCESS_CPUTIME_ID) - cpu;
  MUSIC_Free();
  return used;
}

} // namespace

int main(int argc, char **argv) {
  double render_minutes = 10;
  double realtime_seconds = 30;
  std::vector<const char *> tunes;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--render-minutes") == 0 && i + 1 < argc) {
      render_minutes = std::atof(argv[++i]);
    } else if (std::strcmp(argv[i], "--realtime-seconds") == 0 && i + 1 < argc) {
      realtime_seconds = std::atof(argv[++i]);
    } else {
      tunes.push_back(argv[i]);
    }
  }
  if (tunes.empty()) {
    std::fprintf(stderr,
                 "usage: music_bench [--render-minutes M] [--realtime-seconds S] TUNE...\n");
    return 2;
  }

  bool all_met = true;
  bool ok = true;
  const double idle = realtime_seconds > 0 ? play_in_real_time({}, realtime_seconds, ok) : 0;
  if (realtime_seconds > 0 && ok) {
    const int period_ms = buffer_frames * 1000 / kRate;
    const double sleeping = wake_up_floor(realtime_seconds, period_ms);
    std::printf("music: the machine's floor, a thread that only sleeps %d ms at a time for "
                "%.0f s (the output's wake-ups with nothing to do): process CPU %.3f s per "
                "minute; SDL's output playing silence %.3f\n",
                period_ms, realtime_seconds, sleeping / (realtime_seconds / 60),
                idle / (realtime_seconds / 60));
  }
  for (const char *path : tunes) {
    const std::vector<unsigned char> tune = read_file(path);
    const char *name = std::strrchr(path, '/') ? std::strrchr(path, '/') + 1 : path;
    if (tune.empty()) {
      std::fprintf(stderr, "music_bench: cannot read %s\n", path);
      return 2;
    }
    if (render_minutes > 0) {
      all_met = render(name, tune, render_minutes) && all_met;
    }
    if (realtime_seconds > 0) {
      const double used = play_in_real_time(tune, realtime_seconds, ok);
      if (!ok) {
        return 1;
      }
      const double per_minute = used / (realtime_seconds / 60);
      const double idle_per_minute = idle / (realtime_seconds / 60);
      // What the music adds to an output that plays silence: the library's
      // own share, apart from the driver thread's wake-ups.
      const double own_per_minute = per_minute - idle_per_minute;
      std::printf("music %-10s real time %.0f s: process CPU %.3f s per minute of audio "
                  "(target <= %.1f: %s); of which the output playing silence %.3f, the music "
                  "%.3f (%s); underruns %ld, %ld of them with that much CPU time; worst "
                  "callback %.2f ms, most CPU in one %.2f ms\n",
                  name, realtime_seconds, per_minute, kTargetSecondsPerMinute,
                  verdict(per_minute <= kTargetSecondsPerMinute), idle_per_minute, own_per_minute,
                  verdict(own_per_minute <= kTargetSecondsPerMinute), stats.underruns.load(),
                  stats.overworked.load(), stats.worst_seconds * 1000,
                  stats.worst_cpu_seconds * 1000);
      all_met = per_minute <= kTargetSecondsPerMinute && stats.underruns == 0 && all_met;
    }
  }
  return all_met ? 0 : 1;
}
