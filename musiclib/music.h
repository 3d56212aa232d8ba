#pragma once

// The module-music library: plays one tracker module at a time, in the
// background, on the system's default audio output.

extern "C" {
// 2 for this library.
int MUSIC_GetVersion(void);
// device -1 is the default output; returns nonzero once ready to play.
int MUSIC_Init(int device, int rate, int bits);
// source 1: from memory (data, length). flags 4: loop for ever.
// Returns nonzero once loaded; 0 for bytes that are not a playable module.
int MUSIC_MusicLoad(int source, const void *data, int offset, int length, int flags);
// Plays the loaded module; returns nonzero when something plays.
int MUSIC_MusicPlay(void);
// Releases the loaded module, if any.
int MUSIC_MusicFree(void);
// Closes the output; the library can be initialised again afterwards.
int MUSIC_Free(void);
}
