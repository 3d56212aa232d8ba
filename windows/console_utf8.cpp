// adsr555-calc.exe writes UTF-8, as on Linux; a Windows console shows bytes in
// its own code page (850 or 1252 in Western Europe), so "Générer" would show
// as "GÃ©nÃ©rer". The console is told to read UTF-8 before main runs; output
// to a file or a pipe is the same bytes either way.
#include <windows.h>

namespace {
struct ConsoleSpeaksUtf8 {
  ConsoleSpeaksUtf8() { SetConsoleOutputCP(CP_UTF8); }
} const console_speaks_utf8;
} // namespace
