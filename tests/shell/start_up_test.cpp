// Start-up and shutdown: the music library's checks, the refusal, the exit
// codes, the main tune from the first moment.

#include "tests/shell/fake_music.h"
#include "tests/shell/journal.h"
#include "tests/shell/program_run.h"

namespace {
// The one message box a refused start-up leaves in the journal: no owner, then its caption and its
// text, in the form the script's dismiss writes them.
const std::string kRefusal = "message to none | Problème ? | Votre ordinateur est trop pourri "
                             "pour faire fonctionner ce programme...";

// One way the fake music library can make the program refuse to start: a name for the test, the
// fake's behaviour, and the expected journal, which ends on the refusal after the calls made
// before it.
struct UnusableLibrary {
  const char *name;
  fake_music::Behaviour behaviour;
  std::vector<std::string> journal;
};

// Versions 3 and 0 are both refused right after the version check, with no Init; a failing Init is
// refused after both calls.
const UnusableLibrary kUnusableLibraries[] = {
    {"another_version", {.version = 3}, {"MUSIC_GetVersion()", kRefusal}},
    {"version_zero", {.version = 0}, {"MUSIC_GetVersion()", kRefusal}},
    {"failing_initialisation",
     {.init_result = 0},
     {"MUSIC_GetVersion()", "MUSIC_Init(-1, 44100, 16)", kRefusal}},
};

// Lets the test output name a case by its name rather than by the bytes of the struct.
void PrintTo(const UnusableLibrary &library, std::ostream *out) { *out << library.name; }

class RefusedStartUp : public ProgramRun, public ::testing::WithParamInterface<UnusableLibrary> {};

TEST_P(RefusedStartUp, ShowsOneMessageWithoutOwnerNoDialogAndEndsWithZero) {
  fake_music::behaviour() = GetParam().behaviour;
  UserScript script;
  script
      .then([] {
        // The refusal comes before any dialog is shown: nothing visible, exactly one message box,
        // which the next step dismisses so that the run can end with 0.
        EXPECT_TRUE(visible_dialogs().empty());
        EXPECT_EQ(platform_testing::open_message_boxes().size(), 1u);
      })
      .dismiss();
  EXPECT_EQ(run(script), 0);
  EXPECT_EQ(journal(), GetParam().journal);
}

INSTANTIATE_TEST_SUITE_P(, RefusedStartUp, ::testing::ValuesIn(kUnusableLibraries),
                         [](const auto &info) { return std::string(info.param.name); });

using NormalRun = ProgramRun;

TEST_F(NormalRun, PlaysTheMainTuneBeforeTheDialogShowsAndEnds57005AfterFreeingTheMusic) {
  UserScript script;
  script
      .then([] {
        // At the script's first step the journal already holds the start-up calls, so the tune
        // starts before the user can do anything.
        EXPECT_EQ(visible_dialogs(), std::vector<int>{IDD_MAIN});
        EXPECT_EQ(journal(), start_up_calls());
      })
      .click(IDD_MAIN, IDC_QUIT);
  EXPECT_EQ(run(script), 57005);

  std::vector<std::string> expected = start_up_calls();
  // Quitting adds the click on the quit button, as the journal writes it (control number, then
  // dialog number), and only then the freeing of the library.
  expected.insert(expected.end(), {"> click 3093 in 3354", "MUSIC_Free()"});
  EXPECT_EQ(journal(), expected);
}

TEST_F(NormalRun, AMainModuleThatDoesNotLoadLeavesTheProgramSilentButUsable) {
  // With a zero load result the journal shows the load with no play after it, and the program
  // still takes the clicks, shows the about dialog's message and quits with the usual code.
  fake_music::behaviour().load_result = 0;
  UserScript script;
  script.click(IDD_MAIN, IDC_HEROES)
      .click(IDD_ABOUT, IDC_VOTE_YES)
      .dismiss()
      .click(IDD_MAIN, IDC_QUIT);
  EXPECT_EQ(run(script), 57005);

  EXPECT_EQ(journal(), (std::vector<std::string>{
                           "MUSIC_GetVersion()", "MUSIC_Init(-1, 44100, 16)", "MUSIC_MusicFree()",
                           load_of(138), // and nothing to play
                           "> click 24128 in 3354", "MUSIC_MusicPlay()", "> click 3136 in 2736",
                           "message to 2736 | Quorvane : C'est merveilleux !!! | Merci mec ;) ou "
                           "meuf (on sait jamais)",
                           "> click 3093 in 3354", "MUSIC_Free()"}));
}
} // namespace
