#include "platform/win32.h"
#include "shell/app_main.h"
#include "shell/picture_words.h"

// The program takes no arguments; its exit status is app_main's code.
int main() {
  describe_pictures();
  static char empty_command_line[] = "";
  return app_main(GetModuleHandleA(nullptr), nullptr, empty_command_line, 1);
}
