// On Linux the arguments are the bytes the shell passed, UTF-8 in practice,
// and a terminal outlives the programs it runs.
#include "calc/program_start.h"

ProgramStart program_start(int argc, char **argv) {
  return {std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc), false};
}

std::FILE *open_script(const std::string &utf8_path) { return std::fopen(utf8_path.c_str(), "rb"); }

void wait_before_closing() {}
