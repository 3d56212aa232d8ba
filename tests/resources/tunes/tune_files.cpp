/*
 * Gives the paths of the committed tunes and of their generator script, both under one build-set
 * directory, and reads a whole file as bytes.
 */
#include "tests/resources/tunes/tune_files.h"

#include <fstream>
#include <iterator>

std::filesystem::path committed_tunes_dir() { return ADSR555_TUNES_DIR; }

std::filesystem::path tune_generator() { return committed_tunes_dir() / "make_tunes.py"; }

std::vector<std::uint8_t> read_bytes(const std::filesystem::path &path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}
