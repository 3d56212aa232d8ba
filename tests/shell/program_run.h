#pragma once

// Runs the real program in-process, beside the stand-in music library: the
// engine's records and the journal start afresh, the two modules of the
// resources are named for the journal, and a watchdog fails a run that hangs.
// Each test has a settings folder of its own ($XDG_CONFIG_HOME), empty at its
// start: no test reads what another kept, or the user's own settings.

#include "platform/win32.h"
#include "tests/shell/user_script.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

class ProgramRun : public ::testing::Test {
protected:
  void SetUp() override;
  void TearDown() override;

  // The program's settings file in the test's own settings folder.
  std::filesystem::path settings_file() const;

  // app_main with the module handle, as main() calls it; the script, started
  // first, plays the user. Returns the exit code.
  int run(UserScript &script);
  // The same with a command line, as the system passes the arguments.
  int run(UserScript &script, const std::string &command_line);

private:
  std::filesystem::path settings_folder_;
};

// "MUSIC_MusicLoad(1, module <number>, 0, <its length>, 4)".
std::string load_of(WORD module);

// The music calls of a start-up that plays the main module.
std::vector<std::string> start_up_calls();

// The music calls of a whole run: the start-up, those given, the release.
std::vector<std::string> music_of_run(const std::vector<std::string> &between);
