#pragma once

// What the envelope dialog plays through the music library's output: the note
// of "Écouter" at each setting in turn, over the tune, and the keys of its
// keyboard row. One note and one keyboard at a time for the whole program; a
// new note replaces the old, keys of another dialog take the keyboard over,
// a closing dialog stops its own.

#include "platform/win32.h"
#include "synth/keyboard.h"
#include "synth/note_sequence.h"

#include <optional>

// Starts `owner`'s note from its beginning; false when there is no audio
// output to play it on.
bool play_note_in_turn(HWND owner, const synth::EnvelopeSource &source, const Envelope &envelope,
                       const synth::NoteRequest &note);

// Where `owner`'s note is: the setting (0 minimum, 1 maximum), the time into
// it and the envelope's voltage; none once it is over or when it is another's.
struct NotePlace {
  int setting;
  double seconds;
  double volts;
};
std::optional<NotePlace> note_place(HWND owner);

// Silences `owner`'s note at once, if it is playing one, and its keys.
void stop_note(HWND owner);
// Silences `owner`'s note of "Écouter" alone; its keys play on.
void stop_listening(HWND owner);

// The keyboard's output rate: the program's own (synth/output_rate.h).
int keyboard_rate();

// A key of `owner`'s keyboard goes down: a voice of the setup plays it until
// it comes up. False when there is no audio output to play it on.
bool press_key(HWND owner, const synth::KeyboardSetup &setup, int key, double frequency);
void release_key(HWND owner, int key);
// The keys `owner` holds down now (none once released, the dialog closed
// or the keyboard another's).
int keys_held(HWND owner);
