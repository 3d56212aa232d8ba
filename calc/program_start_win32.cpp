// On Windows the calculator takes its arguments from the wide command line
// and opens its script through the wide call, so that any name arrives as
// typed ("łódź.txt" too); its messages carry the names in UTF-8. Started by
// a double click, it is the only process of its console, which closes as it
// ends: it then waits for Enter before it ends.
#include "calc/program_start.h"

#include <windows.h>

#include <cerrno>
#include <cstdio>
#include <cwchar>

namespace {

std::string utf8(const wchar_t *wide) {
  const int size = WideCharToMultiByte(CP_UTF8, 0, wide, -1, nullptr, 0, nullptr, nullptr);
  std::string text(size > 0 ? static_cast<std::size_t>(size - 1) : 0, '\0');
  if (size > 1) {
    WideCharToMultiByte(CP_UTF8, 0, wide, -1, text.data(), size, nullptr, nullptr);
  }
  return text;
}

std::wstring wide(const std::string &utf8_text) {
  const int size = MultiByteToWideChar(CP_UTF8, 0, utf8_text.data(),
                                       static_cast<int>(utf8_text.size()), nullptr, 0);
  std::wstring text(static_cast<std::size_t>(size), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8_text.data(), static_cast<int>(utf8_text.size()), text.data(),
                      size);
  return text;
}

bool keyboard_input() {
  DWORD mode = 0;
  return GetConsoleMode(GetStdHandle(STD_INPUT_HANDLE), &mode) != 0;
}

bool console_of_its_own() {
  DWORD processes[2];
  return keyboard_input() && GetConsoleProcessList(processes, 2) == 1;
}

} // namespace

ProgramStart program_start(int, char **) {
  ProgramStart start;
  int count = 0;
  if (wchar_t **arguments = CommandLineToArgvW(GetCommandLineW(), &count)) {
    for (int i = 1; i < count; ++i) {
      start.arguments.push_back(utf8(arguments[i]));
    }
    LocalFree(arguments);
  }
  start.own_console = console_of_its_own();
  start.keyboard_input = keyboard_input();
  return start;
}

std::FILE *open_script(const std::string &utf8_path) {
  return _wfopen(wide(utf8_path).c_str(), L"rb");
}

void wait_before_closing() {
  std::fputs("\nAppuie sur Entrée pour fermer. / Press Enter to close.\n", stderr);
  std::fflush(stderr);
  for (int c = std::getchar(); c != EOF && c != '\n'; c = std::getchar()) {
  }
}
