#pragma once

// What the envelope dialog plays through the music library's output: the note
// of "Écouter" at each setting in turn, over the tune. One note at a time for
// the whole program; a new one replaces the old, a closing dialog stops its own.

#include "engine/envelope.h"
#include "platform/win32.h"
#include "synth/note_sequence.h"

#include <optional>

// Starts `owner`'s note from its beginning; false when there is no audio
// output to play it on.
bool play_note_in_turn(HWND owner, const BuildValues &build, const Envelope &envelope,
                       const synth::NoteRequest &note);

// Where `owner`'s note is: the setting (0 minimum, 1 maximum), the time into
// it and the envelope's voltage; none once it is over or when it is another's.
struct NotePlace {
  int setting;
  double seconds;
  double volts;
};
std::optional<NotePlace> note_place(HWND owner);

// Silences `owner`'s note at once, if it is playing one.
void stop_note(HWND owner);
