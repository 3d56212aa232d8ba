#pragma once

// The envelope dialog's keyboard: a control that takes the focus (by Tab or
// a click) and then plays while keys are held, by their place on the
// keyboard whatever its layout: the home row (Q S D F… on a French
// keyboard, A S D F… on an English one) from C to the E above, the row over
// it for the sharps, as on a piano; the digits 1 to 6 choose the octave.
// Each key of the drawing shows the letter that plays it, read from the
// keyboard layout in use.
// Typing into the dialog's fields is left as it was: the keys play only
// while this control has the focus. A click on a key plays it while the
// button is held; the note slides to the key the pointer moves onto, and
// stops when the button comes up, the pointer leaves the row or the mouse is
// taken from it.
//
// It tells its dialog WM_PLAY_KEY for each key that goes down or up (wparam:
// the key's scan code; lparam: the MIDI note of a key down, kKeyUp for a key
// up), and lets every held key go when it loses the focus, so that no note
// outlives the user's hand.

#include "platform/win32_ui.h"
#include "shell/private_messages.h"

#include <optional>
#include <string>

constexpr LPARAM kKeyUp = -1;

// A key of the row, by its set-1 scan code: the semitone it plays above the
// octave's C, and where it is drawn (a white key's index from the left, or,
// for a black key, the index of the white key at its left).
struct RowKey {
  int scan_code;
  int semitone;
  int white;
  bool black;
};

inline constexpr RowKey kRowKeys[] = {
    {0x1E, 0, 0, false},  {0x11, 1, 0, true},  {0x1F, 2, 1, false},  {0x12, 3, 1, true},
    {0x20, 4, 2, false},  {0x21, 5, 3, false}, {0x14, 6, 3, true},   {0x22, 7, 4, false},
    {0x15, 8, 4, true},   {0x23, 9, 5, false}, {0x16, 10, 5, true},  {0x24, 11, 6, false},
    {0x25, 12, 7, false}, {0x18, 13, 7, true}, {0x26, 14, 8, false}, {0x19, 15, 8, true},
    {0x27, 16, 9, false},
};
inline constexpr int kWhiteKeys = 10;

// The octave of the row's first C: the digit keys 1 to 6 (C1 to C6, the
// row's top E7 within the piano's range); 3 at first, so that A3, the note
// "Écouter" plays unless told, is under the hand.
inline constexpr int kLowestOctave = 1;
inline constexpr int kHighestOctave = 6;
inline constexpr int kFirstOctave = 3;

// The MIDI note of a key of the row in an octave; none for another key.
std::optional<int> row_note(int scan_code, int octave);
// The octave a digit key chooses; none for another key or digit.
std::optional<int> octave_key(int scan_code);
// What the key at a scan code types on the keyboard layout in use (a letter
// in capitals), as its key of the row shows it; empty when it types nothing.
std::wstring key_letter(int scan_code);

// Registers the control's window class (ENVELOPE_KEYBOARD_CLASS).
void register_keyboard_row_class(HINSTANCE instance);
