#pragma once

// The module-music library: plays one tracker module at a time, in the
// background, on the system's default audio output. Call it from one thread;
// the music plays on a thread of its own.

extern "C" {
// 2 for this library.
int MUSIC_GetVersion(void);
// device -1 is the default output; returns nonzero once ready to play.
// Output is stereo at `rate` Hz (8000 to 192000); `bits` must be 16. Returns 0,
// leaving nothing open, when no output can be opened. Once ready, another Init
// returns nonzero only if it asks for the same output, which stays as it is.
int MUSIC_Init(int device, int rate, int bits);
// source 1: from memory (data, length). flags 4: loop for ever.
// Returns nonzero once loaded; 0 for bytes that are not a playable module.
// The module starts silent until MUSIC_MusicPlay; it replaces the loaded one,
// which a failed load leaves as it was. 0 too before Init, for another source,
// or for a null pointer, a negative offset or an empty length. The bytes may be
// discarded once this returns.
int MUSIC_MusicLoad(int source, const void *data, int offset, int length, int flags);
// Plays the loaded module; returns nonzero when something plays.
// A module that already plays goes on undisturbed; one that played to its end
// starts again. 0 when nothing is loaded.
int MUSIC_MusicPlay(void);
// Releases the loaded module, if any.
// Fades it out first (about 10 ms). Returns nonzero if a module was released.
int MUSIC_MusicFree(void);
// Closes the output; the library can be initialised again afterwards.
// Releases the loaded module too. Harmless when not initialised (returns 0).
int MUSIC_Free(void);
}
