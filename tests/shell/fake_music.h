#pragma once

// A stand-in for the module-music library, linked into the shell's tests in
// its place: it plays nothing, answers as told, and records every call.

#include <string>
#include <vector>

namespace fake_music {

struct Behaviour {
  int version = 2;
  int init_result = 1;
  int load_result = 1;
};

// What the next calls answer; reset() restores the working library.
Behaviour &behaviour();

// Names the bytes of a module, so that a load of exactly those bytes is
// recorded as "MusicLoad(1, <name>, 0, <length>, 4)".
void name_module(const void *bytes, int length, std::string name);

// Every call since the last reset, in order, e.g. "GetVersion",
// "Init(-1, 44100, 16)", "MusicFree", "MusicLoad(1, module 138, 0, 18804, 4)",
// "MusicPlay", "Free".
const std::vector<std::string> &calls();

// Forgets the calls, the module names and the behaviour.
void reset();

} // namespace fake_music
