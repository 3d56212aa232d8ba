#pragma once

// Notes by name, as musicians write them: a letter, an optional sharp or
// flat, an octave (scientific pitch: A4 = 440 Hz, middle C = C4).

#include <optional>
#include <string_view>

namespace synth {

// The piano's range: from A0 (27.5 Hz) to C8 (4186 Hz). Lower notes are no
// longer heard as notes on a laptop; higher ones keep few harmonics below
// the Nyquist frequency of the output.
inline constexpr int kLowestNote = 21;   // A0, as a MIDI note number
inline constexpr int kHighestNote = 108; // C8
inline constexpr std::string_view kNoteRange = "A0 to C8";
// A3 (220 Hz): what is played unless another note is asked for.
inline constexpr int kDefaultNote = 57;

// The MIDI number of a note name ("A3", "C#4", "Bb2"); none for a name that
// is not a note or lies outside the range.
std::optional<int> note_number(std::string_view name);

double note_frequency(int number);

} // namespace synth
