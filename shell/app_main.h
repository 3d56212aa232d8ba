#pragma once

#include "platform/win32.h"

// The program's entry: checks and starts the music, runs the main dialog until
// it closes, releases the music. Returns the process exit code: 57005 after a
// normal run, 0 when the music library is unusable (the program then shows one
// message and no dialog). The command line may name a design file, which
// the main dialog opens once it shows (UTF-8 here; quotes around it are
// dropped).
int app_main(HINSTANCE instance, HINSTANCE previous_instance, LPSTR command_line, int show);
