#include "tests/shell/program_run.h"

#include "resources/resource_ids.h"
#include "shell/app_main.h"
#include "shell/program_state.h"
#include "tests/shell/fake_music.h"
#include "tests/shell/journal.h"

#include <chrono>
#include <cstdlib>
#include <random>

namespace {
DWORD module_length(WORD module) {
  return SizeofResource(nullptr,
                        FindResourceA(nullptr, MAKEINTRESOURCEA(module), MODULE_RESOURCE_TYPE));
}

const void *module_bytes(WORD module) {
  return LockResource(LoadResource(
      nullptr, FindResourceA(nullptr, MAKEINTRESOURCEA(module), MODULE_RESOURCE_TYPE)));
}
} // namespace

void ProgramRun::SetUp() {
  std::random_device random;
  settings_folder_ = std::filesystem::temp_directory_path() /
                     ("adsr555-settings-" + std::to_string(random()) + std::to_string(random()));
  std::filesystem::create_directories(settings_folder_);
  setenv("XDG_CONFIG_HOME", settings_folder_.c_str(), 1);
  program_session() = DesignSession{};
  journal().clear();
  fake_music::reset();
  for (const WORD module : {WORD{IDR_MAIN_TUNE}, WORD{IDR_LEVEL2_TUNE}}) {
    ASSERT_GT(module_length(module), 0u) << "module " << module << " missing";
    fake_music::name_module(module_bytes(module), static_cast<int>(module_length(module)),
                            "module " + std::to_string(module));
  }
}

void ProgramRun::TearDown() {
  std::error_code ignored;
  std::filesystem::remove_all(settings_folder_, ignored);
}

std::filesystem::path ProgramRun::settings_file() const {
  return settings_folder_ / "adsr555" / "adsr555.ini";
}

int ProgramRun::run(UserScript &script) { return run(script, ""); }

int ProgramRun::run(UserScript &script, const std::string &command_line) {
  platform_testing::Watchdog watchdog(
      std::chrono::seconds(60), ::testing::UnitTest::GetInstance()->current_test_info()->name());
  std::string line = command_line;
  script.start();
  const int exit_code = app_main(GetModuleHandleA(nullptr), nullptr, line.data(), 1);
  EXPECT_TRUE(script.finished()) << "the program ended before the script";
  return exit_code;
}

std::string load_of(WORD module) {
  return "MUSIC_MusicLoad(1, module " + std::to_string(module) + ", 0, " +
         std::to_string(module_length(module)) + ", 4)";
}

std::vector<std::string> start_up_calls() {
  return {"MUSIC_GetVersion()", "MUSIC_Init(-1, 44100, 16)", "MUSIC_MusicFree()",
          load_of(IDR_MAIN_TUNE), "MUSIC_MusicPlay()"};
}

std::vector<std::string> music_of_run(const std::vector<std::string> &between) {
  std::vector<std::string> calls = start_up_calls();
  calls.insert(calls.end(), between.begin(), between.end());
  calls.push_back("MUSIC_Free()");
  return calls;
}
