// Writes the capture of the worked example with R7 a step too high (10 kΩ
// for 9,1 kΩ; tests/diagnosis/example_captures.h) into FILE, so
// that the Windows check gives adsr555-calc.exe and the Linux adsr555-calc
// the same bytes to measure (tests/windows/compare_calc.sh).
//   write_r7_off_capture FILE

#include <cstdio>
#include <fstream>

#include "tests/diagnosis/example_captures.h"

int main(int argc, char **argv) {
  if (argc != 2) {
    std::fputs("usage: write_r7_off_capture FILE\n", stderr);
    return 2;
  }
  std::ofstream file(argv[1], std::ios::binary);
  file << worked_example_capture(10000);
  file.close();
  if (!file) {
    std::fprintf(stderr, "write_r7_off_capture: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
