#include "platform/win32.h"
#include "shell/app_main.h"
#ifdef ADSR555_PICTURE_WORDS
#include "shell/picture_words.h"
#endif

#include <string>

// The program takes one argument, a design file to open; its exit status is
// app_main's code.
int main(int argc, char **argv) {
#ifdef ADSR555_PICTURE_WORDS
  describe_controls();
#endif
  std::string command_line = argc > 1 ? argv[1] : "";
  return app_main(GetModuleHandleA(nullptr), nullptr, command_line.data(), 1);
}
