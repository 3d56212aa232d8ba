#pragma once

// A random user of the real program, in-process: a seeded sequence of clicks,
// typing, keys, message boxes dismissed and dialogs closed, each chosen among
// what is on screen and takes input. Beside it runs a model of what must be on
// screen: the dialogs open, and every message box, foretold by running the
// engine on a copy of the program's records with the texts of the fields. Any
// difference, or a loop that stops answering, fails the run at once.

#include <cstdint>
#include <functional>
#include <string>

struct MonkeyReport {
  long actions = 0;  // actions performed, the closing ones included
  long messages = 0; // message boxes checked and dismissed
  long sessions = 0; // runs of the program, start to exit
  long foretold = 0; // message boxes whose text and caption were foretold exactly
  long dialogs = 0;  // dialogs opened, the main one included
  long menus = 0;    // context menus opened
  long saves = 0;    // files saved through the save-file dialog
  long keys = 0;     // keys pressed or released on the envelope's keyboard
};

struct MonkeyOptions {
  std::uint64_t seed = 1;
  long actions = 1000;          // random actions before the closing ones
  double quit_weight = 0.02;    // how often "Quitter" tempts the monkey
  int deepest = 10;             // most dialogs and message boxes open at once
  int stuck_after_seconds = 20; // a loop silent for this long is stuck
  // Runs first in each run of the program, inside its main dialog.
  std::function<void()> at_start;
};

// Runs the program (app_main) as many times as the actions need, each run
// ended by the monkey itself. Failures are reported through GoogleTest; a stuck
// loop ends the process with a report on standard error.
MonkeyReport run_monkey(const MonkeyOptions &options);
