#pragma once

// The module-music library: plays one tracker module at a time, in the
// background, on the system's default audio output. Call it from one thread;
// the music plays on a thread of its own.

// The numbers the operations take and give.
// What MUSIC_GetVersion gives for this library.
inline constexpr int MUSIC_VERSION = 2;
// MUSIC_Init's device for the system's default output.
inline constexpr int MUSIC_DEFAULT_DEVICE = -1;
// MUSIC_Init's bits: the only depth.
inline constexpr int MUSIC_BITS = 16;
// MUSIC_Init's rates, in Hz: the module decoder renders at any in this range.
inline constexpr int MUSIC_LOWEST_RATE = 8000;
inline constexpr int MUSIC_HIGHEST_RATE = 192000;
// MUSIC_MusicLoad's only source: bytes in memory.
inline constexpr int MUSIC_SOURCE_MEMORY = 1;
// MUSIC_MusicLoad's flag that loops the module for ever.
inline constexpr int MUSIC_FLAG_LOOP = 4;

extern "C" {
// MUSIC_VERSION for this library.
int MUSIC_GetVersion(void);
// device MUSIC_DEFAULT_DEVICE is the default output; returns nonzero once
// ready to play. Output is stereo at `rate` Hz (MUSIC_LOWEST_RATE to
// MUSIC_HIGHEST_RATE); `bits` must be MUSIC_BITS. Returns 0, leaving nothing
// open, when no output can be opened. Once ready, another Init
// returns nonzero only if it asks for the same output, which stays as it is.
int MUSIC_Init(int device, int rate, int bits);
// source MUSIC_SOURCE_MEMORY: the `length` bytes from data + offset.
// flags: MUSIC_FLAG_LOOP or 0.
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

// A sound of the caller's, mixed over the tune on the same output. For each
// buffer, on the audio thread and with the output locked, the library calls
// render(context, stereo, frames): it adds `frames` interleaved stereo frames
// (full scale: 1) to `stereo`, which holds zeros, without allocating or
// blocking, and returns nonzero while it sounds. The tune is ducked while it
// does (to a quarter of its level within 30 ms) and comes back smoothly over
// 300 ms after it. One sound at a time; a null render detaches it. Returns
// nonzero once attached; 0 before Init. MUSIC_Free detaches it.
typedef int (*MUSIC_SoundRender)(void *context, float *stereo, int frames);
int MUSIC_SoundAttach(MUSIC_SoundRender render, void *context);
// Calls change(context) while the audio thread is held off: the moment to
// change what render reads (a key pressed). Keep it short. Returns 0, without
// calling it, before Init.
int MUSIC_SoundChange(void (*change)(void *context), void *context);
}
