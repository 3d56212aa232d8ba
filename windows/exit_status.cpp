// For the tests: runs a Windows program, waits for it and prints its exit code
// whole. Windows keeps all 32 bits of it, where a Linux parent of Wine sees
// only the low 8.
//   exit_status PROGRAM.exe   prints the code on standard output, exits 0
//                             (1 when the program cannot be started)

#include <windows.h>

#include <cstdio>

int main(int argc, char **argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: exit_status PROGRAM.exe\n");
    return 2;
  }
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!CreateProcessA(argv[1], nullptr, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                      &process)) {
    std::fprintf(stderr, "exit_status: cannot start %s (error %lu)\n", argv[1], GetLastError());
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
