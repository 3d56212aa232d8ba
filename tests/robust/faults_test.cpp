// Faults of the world outside the program, survived: no audio output, modules
// missing or damaged in the resources, an audio device that goes away while
// the music plays. Each runs the real program with the real music library.
#include "tests/robust/monkey.h"
#include "tests/robust/resource_faults.h"

#include "engine/cp1252.h"
#include "musiclib/music.h"
#include "platform/testing.h"
#include "shell/app_main.h"
#include "shell/program_state.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>

using namespace platform_testing;

namespace {

constexpr int kNormalExit = 57005;
constexpr long kActions = 250;

class ScopedVariable {
public:
  ScopedVariable(const char *name, const char *value) : name_(name) {
    if (const char *old = std::getenv(name))
      old_ = old;
    setenv(name, value, 1);
  }
  ~ScopedVariable() {
    if (old_.empty())
      unsetenv(name_);
    else
      setenv(name_, old_.c_str(), 1);
  }

private:
  const char *name_;
  std::string old_;
};

MonkeyReport run_a_while(std::function<void()> at_start) {
  MonkeyOptions options;
  options.seed = 5;
  options.actions = kActions;
  options.quit_weight = 0; // one run of the program, ended by the closing actions
  options.at_start = std::move(at_start);
  return run_monkey(options);
}

TEST(Faults, NoAudioOutputShowsTheRefusalAndEndsWithZero) {
  const ScopedVariable driver("SDL_AUDIODRIVER", "nonexistent");
  program_state() = EngineState{};
  std::vector<OpenMessageBox> shown;
  std::vector<OpenDialog> dialogs;
  run_soon([&] {
    wait_until([] { return !open_message_boxes().empty(); });
    shown = open_message_boxes();
    dialogs = open_dialogs();
    dismiss_message_box();
  });
  Watchdog watchdog(std::chrono::seconds(30), "refusal");
  static char command_line[] = "";
  EXPECT_EQ(app_main(GetModuleHandleA(nullptr), nullptr, command_line, 1), 0);

  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].owner, nullptr);
  EXPECT_EQ(shown[0].text,
            "Votre ordinateur est trop pourri pour faire fonctionner ce programme...");
  EXPECT_EQ(shown[0].caption, "Problème ?"_cp1252);
  EXPECT_TRUE(dialogs.empty()) << "a dialog opened before the refusal";
  EXPECT_TRUE(open_dialogs().empty());
  EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u) << "the failed output left SDL's audio open";
}

class ModuleFaults : public ::testing::TestWithParam<ModuleFault> {
protected:
  void TearDown() override { set_module_fault(ModuleFault::none); }
};

TEST_P(ModuleFaults, LeaveTheProgramSilentAndFullyUsable) {
  set_module_fault(GetParam());
  bool silent = false;
  const MonkeyReport report = run_a_while([&silent] {
    // Nothing is loaded, so nothing can be played.
    silent = MUSIC_MusicPlay() == 0;
  });
  // The monkey checks every dialog and message and the exit code 57005.
  EXPECT_TRUE(silent) << "a module played";
  EXPECT_GE(report.actions, kActions);
  EXPECT_GT(report.foretold, 0);
}

INSTANTIATE_TEST_SUITE_P(Missing, ModuleFaults, ::testing::Values(ModuleFault::missing));
INSTANTIATE_TEST_SUITE_P(Corrupt, ModuleFaults, ::testing::Values(ModuleFault::corrupt));

// SDL's disk driver writing to /dev/full: the first write fails, and SDL takes
// the device for lost, as when a USB headset is pulled out. The program plays
// on, swaps modules and quits without waiting on a device that is gone.
TEST(Faults, AudioDeviceLostWhilePlayingHangsNothing) {
  const ScopedVariable driver("SDL_AUDIODRIVER", "disk");
  const ScopedVariable file("SDL_DISKAUDIOFILE", "/dev/full");
  bool lost = false;
  const MonkeyReport report = run_a_while([&lost] {
    lost = wait_until(
        [] { return SDL_GetAudioDeviceStatus(last_audio_device()) == SDL_AUDIO_STOPPED; },
        std::chrono::milliseconds(3000));
  });
  EXPECT_TRUE(lost) << "the device was never lost: the fault was not simulated";
  EXPECT_GE(report.actions, kActions);
}

} // namespace
