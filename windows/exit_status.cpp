// For the tests: runs a Windows program, waits for it and prints its exit code
// whole. Windows keeps all 32 bits of it, where a Linux parent of Wine sees
// only the low 8.
//   exit_status PROGRAM.exe [ARGUMENT...]   prints the code on standard output,
//                             exits 0 (1 when the program cannot be started);
//                             the arguments reach the program whole, each
//                             quoted (a path with spaces or accents, say)

#include <windows.h>

#include <shellapi.h>

#include <cstdio>
#include <string>

int main() {
  int argc = 0;
  wchar_t **argv = CommandLineToArgvW(GetCommandLineW(), &argc);
  if (!argv || argc < 2) {
    std::fprintf(stderr, "usage: exit_status PROGRAM.exe [ARGUMENT...]\n");
    return 2;
  }
  std::wstring command_line;
  for (int i = 1; i < argc; ++i) {
    command_line += (i > 1 ? L" \"" : L"\"") + std::wstring(argv[i]) + L"\"";
  }
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(argv[1], command_line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                      &startup, &process)) {
    std::fprintf(stderr, "exit_status: cannot start %ls (error %lu)\n", argv[1], GetLastError());
    return 1;
  }
  WaitForSingleObject(process.hProcess, INFINITE);
  DWORD code = 0;
  GetExitCodeProcess(process.hProcess, &code);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  std::printf("%lu\n", code);
  return 0;
}
