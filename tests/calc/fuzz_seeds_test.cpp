// The script fuzz target starts from a seed for each command of adsr555-calc,
// so that a new command is fuzzed with its arguments from the day it exists:
// fuzz/seeds/calc_script_fuzz/command_WORD, a script the reader accepts and
// that runs WORD.

#include "calc/script.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <variant>

namespace {

bool runs_command(std::string_view script, std::string_view word) {
  std::istringstream lines{std::string(script)};
  for (std::string line; std::getline(lines, line);) {
    const std::size_t first = line.find_first_not_of(" \t");
    if (first != std::string::npos && line.compare(first, word.size(), word) == 0 &&
        (line.size() == first + word.size() || line[first + word.size()] == ' ')) {
      return true;
    }
  }
  return false;
}

TEST(FuzzSeeds, EveryCommandHasASeedThatRunsIt) {
  std::istringstream words(command_words());
  for (std::string word; words >> word;) {
    const std::string path = std::string(ADSR555_SCRIPT_SEEDS) + "/command_" + word;
    std::ifstream file(path, std::ios::binary);
    if (!file) {
      ADD_FAILURE() << "no seed for \"" << word << "\": write " << path
                    << ", a script that runs it with each of its arguments";
      continue;
    }
    std::ostringstream content;
    content << file.rdbuf();
    const auto parsed = parse_script(content.str());
    if (const ScriptError *error = std::get_if<ScriptError>(&parsed)) {
      ADD_FAILURE() << path << ":" << error->line << ": " << error->message;
    }
    EXPECT_TRUE(runs_command(content.str(), word)) << path << " never runs " << word;
  }
}

} // namespace
