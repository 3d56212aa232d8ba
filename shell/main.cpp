#include "platform/win32.h"
#include "shell/app_main.h"
#ifdef ADSR555_PICTURE_WORDS
#include "shell/picture_words.h"
#endif

// The program takes no arguments; its exit status is app_main's code.
int main() {
#ifdef ADSR555_PICTURE_WORDS
  describe_controls();
#endif
  static char empty_command_line[] = "";
  return app_main(GetModuleHandleA(nullptr), nullptr, empty_command_line, 1);
}
