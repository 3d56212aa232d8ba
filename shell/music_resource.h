#pragma once

#include "platform/win32.h"

// Finds a tracker module of the resources (IDR_MAIN_TUNE, IDR_LEVEL2_TUNE,
// stored under their own type, MODULE_RESOURCE_TYPE); the start-up looks its
// module up before it checks the music library, and plays it afterwards.
HRSRC find_module_resource(WORD number);

// Replaces whatever module is loaded with the one found, and plays it when the
// library accepts it. A module that is missing or does not load leaves the
// music silent until the next change, without a word: the program goes on.
void play_found_module(HRSRC module);

// play_found_module on a thread of its own, so that the start-up builds the
// main dialog meanwhile: the music library's first decode also computes its
// resampling tables, about as long as the toolkit takes to start.
// finish_started_module waits for it; the main dialog does so before it
// shows, so that the tune still plays from the dialog's first moment, and
// every later change of the music waits too, so that tunes never swap out of
// order.
void start_found_module(HRSRC module);
void finish_started_module();

// Both of the above: the module swap of the level-2 dialog.
void play_module_resource(WORD number);

// Whether the tunes play. Off, every change above only notes which tune is
// the program's now and the music library plays nothing (its output stays
// open, for the envelope's notes); back on, that tune plays from its start.
bool music_on();
void set_music_on(bool on);
// The choice the program starts with, before its first module: no call.
void start_music_on(bool on);
