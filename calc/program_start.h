#pragma once

// What the system gives the calculator as it starts, the same on every
// system: its arguments in UTF-8 (Windows hands them over in its own
// code page, which cannot hold every name), whether it has a console of
// its own (started from a file manager rather than a command line, its
// window closing as soon as it ends), and its script opened by a UTF-8 name.

#include <cstdio>
#include <string>
#include <vector>

struct ProgramStart {
  std::vector<std::string> arguments; // without the program's own name
  bool own_console = false;
  // Windows: standard input is the console's keyboard, nothing redirected.
  // A script is never typed there: with no script named, the calculator
  // says how it is used instead of waiting in silence.
  bool keyboard_input = false;
};

ProgramStart program_start(int argc, char **argv);

// The script, opened for reading its bytes; null with errno set.
std::FILE *open_script(const std::string &utf8_path);

// A console of its own stays open until the user presses Enter.
void wait_before_closing();
