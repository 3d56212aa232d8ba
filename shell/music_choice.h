#pragma once

// "Musique" in the main dialog's context menu and its key M: the tunes on or
// off, kept for the next run in the program's settings file. Off, the
// program still opens its audio output (and refuses to start without one),
// and the envelope's notes still sound.

// Puts back the choice kept by the last run (on when none is kept).
void restore_music_choice();
// Turns the tunes off when they play, on when they do not, and keeps the choice.
void toggle_music();
