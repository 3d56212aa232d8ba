#pragma once

// A stand-in for the module-music library, linked into the shell's tests in
// its place: it plays nothing, answers as told, and writes every call into the
// journal, e.g. "MUSIC_Init(-1, 44100, 16)" or
// "MUSIC_MusicLoad(1, module 138, 0, 18804, 4)".

#include <string>

namespace fake_music {

struct Behaviour {
  int version = 2;
  int init_result = 1;
  int load_result = 1;
};

// What the next calls answer.
Behaviour &behaviour();

// Names the bytes of a module, so that a load of exactly those bytes (same
// address, same length) shows that name in the journal.
void name_module(const void *bytes, int length, std::string name);

// Back to a working library with no named module.
void reset();

// Renders `seconds` of the sound attached by the program, as the output
// would; false once it says it has gone silent (or none is attached).
bool play_sound(double seconds);

} // namespace fake_music
