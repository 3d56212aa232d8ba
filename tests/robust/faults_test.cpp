// Faults of the world outside the program, survived: no audio output, modules
// missing or damaged in the resources, an audio device that goes away while
// the music plays. Each runs the real program with the real music library.
#include "tests/robust/monkey.h"
#include "tests/robust/resource_faults.h"

#include "codepage/cp1252.h"
#include "musiclib/music.h"
#include "platform/testing.h"
#include "shell/app_main.h"
#include "shell/program_state.h"

#include "resources/resource_ids.h"
#include "tests/shell/context_menu_dialogs.h"
#include "tests/shell/journal.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <fstream>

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
    if (const char *old = std::getenv(name)) {
      old_ = old;
    }
    setenv(name, value, 1);
  }
  ~ScopedVariable() {
    if (old_.empty()) {
      unsetenv(name_);
    } else {
      setenv(name_, old_.c_str(), 1);
    }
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

// A disk that fills up during a save: the file size limit stops the writes
// (as a full disk does) before the plot's SVG is whole. The program says why
// in French, leaves no half-written file, and the file saved before stays as
// it was.
class FileSizeLimit {
public:
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &old_);
    old_handler_ = std::signal(SIGXFSZ, SIG_IGN); // a failed write, not a killed process
    rlimit limited = old_;
    limited.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limited);
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &old_);
    std::signal(SIGXFSZ, old_handler_);
  }

private:
  rlimit old_{};
  void (*old_handler_)(int) = SIG_DFL;
};

TEST(Faults, ASaveThatCannotFinishSaysWhyAndLeavesNoHalfFile) {
  program_session() = DesignSession{};
  journal().clear();
  ScratchFolder folder;
  const std::string target = folder.file("courbe.svg");
  std::ofstream(target) << "ancienne courbe";
  std::unique_ptr<FileSizeLimit> limit;

  UserScript script;
  script.type(IDD_MAIN, IDC_R3R4, "10k")
      .type(IDD_MAIN, IDC_R5, "1k")
      .type(IDD_MAIN, IDC_DECAY_MIN, "200m")
      .click(IDD_MAIN, IDC_GENERATE)
      .dismiss();
  open_from_menu(script, kEnvelopeItem)
      .click(IDD_ENVELOPE, IDC_ENVELOPE_SAVE)
      .then([&] { limit = std::make_unique<FileSizeLimit>(1000); })
      .save_as(target, 0)
      .answer_replace(true)
      .dismiss()
      .then([&] { limit.reset(); })
      .close(IDD_ENVELOPE)
      .click(IDD_MAIN, IDC_QUIT);
  Watchdog watchdog(std::chrono::seconds(60), "failed save");
  script.start();
  static char command_line[] = "";
  EXPECT_EQ(app_main(GetModuleHandleA(nullptr), nullptr, command_line, 1), kNormalExit);
  EXPECT_TRUE(script.finished());

  EXPECT_EQ(journal_entries("message to 2555"),
            std::vector<std::string>{
                "message to 2555 | Raté ! | Impossible d'enregistrer « courbe.svg » : le fichier "
                "est trop gros pour cet endroit.\nRien n'a été écrit : aucun fichier à moitié fini "
                "ne traîne."});
  EXPECT_EQ(folder.names(), std::vector<std::string>{"courbe.svg"});
  EXPECT_EQ(read_file(target), "ancienne courbe");
}

} // namespace
