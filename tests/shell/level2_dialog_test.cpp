// The level-2 dialog: its calculator on the maxima of the main dialog, its
// tune while it is open, and its about dialog.

#include "codepage/cp1252.h"
#include "tests/shell/journal.h"
#include "tests/shell/program_run.h"
#include "tests/shell/worked_example.h"

using namespace platform_testing;
using Texts = std::vector<std::string>;

namespace {
using Level2Dialog = ProgramRun;

// Reads the level-2 dialog's three result fields in a fixed order (R1, R6, R8), so two readings
// compare as one vector.
std::vector<std::string> parallel_fields() {
  return {field_text(IDD_LEVEL2, IDC_PAR_R1), field_text(IDD_LEVEL2, IDC_PAR_R6),
          field_text(IDD_LEVEL2, IDC_PAR_R8)};
}

// Takes the title of the first open dialog built from the level-2 template and converts it from
// code page 1252 to UTF-8, so it compares with a UTF-8 literal. If no such dialog is open, it
// returns a fixed text that no expected title matches.
std::string level2_title() {
  for (const OpenDialog &open : open_dialogs()) {
    if (open.template_number == IDD_LEVEL2) {
      return cp1252_to_utf8(open.title);
    }
  }
  return "no level-2 dialog";
}

TEST_F(Level2Dialog, ComputesTheParallelResistorsOfTheMaximaThatTheMainDialogRead) {
  std::string title;
  Texts after_success, after_failure;
  UserScript script;
  // Each dismiss closes one box: the generation's, "Victoire" after the first computation, and two
  // for the failed one ("Stupide !", then "Echec...").
  type_worked_example(script)
      .click(IDD_MAIN, IDC_GENERATE)
      .dismiss()
      .click(IDD_MAIN, IDC_LEVEL2) // reads R1 Max 5668, R6 Max 36410, R8 Max 6000
      .then([&] { title = level2_title(); })
      .click(IDD_LEVEL2, IDC_COMPUTE_PARALLEL) // "Génére moi sa !!!" with 10k, 50k, 10k
      .dismiss()
      .then([&] { after_success = parallel_fields(); })
      .type(IDD_LEVEL2, IDC_POT_R1, "5k") // an R1 potentiometer below R1 Max
      .click(IDD_LEVEL2, IDC_COMPUTE_PARALLEL)
      .dismiss()
      .dismiss()
      .then([&] { after_failure = parallel_fields(); })
      .close(IDD_LEVEL2)
      .click(IDD_MAIN, IDC_QUIT);
  EXPECT_EQ(run(script), 57005);

  EXPECT_EQ(title, "Niveau 2 !");
  // 5668 x 10000 / 4332, 36410 x 50000 / 13590, 6000 x 10000 / 4000
  EXPECT_EQ(after_success, (Texts{"13084", "133959", "15000"}));
  // A refused computation leaves the fields exactly as the successful one filled them.
  EXPECT_EQ(after_failure, after_success);
  // The whole run in order: music calls, scripted actions marked "> ", and boxes. As the entries
  // show, opening the level-2 dialog swaps the tune to load_of(2210), and closing it swaps back to
  // load_of(138).
  EXPECT_EQ(journal(),
            (Texts{
                "MUSIC_GetVersion()",
                "MUSIC_Init(-1, 44100, 16)",
                "MUSIC_MusicFree()",
                load_of(138),
                "MUSIC_MusicPlay()",
                "> type \"10k\" into 45149 in 3354",
                "> type \"1k\" into 229 in 3354",
                "> type \"200m\" into 3557 in 3354",
                "> click 1589 in 3354",
                kGenerated,
                "> click 2023 in 3354",
                "MUSIC_MusicFree()",
                load_of(2210),
                "MUSIC_MusicPlay()",
                "> click 28246 in 32381",
                "message to 32381 | Victoire | Vos valeurs jeune padawan",
                "> type \"5k\" into 49329 in 32381",
                "> click 28246 in 32381",
                "message to 32381 | Stupide ! | Le potard R1 doit être plus puissant que la "
                "resistance maximum",
                "message to 32381 | Echec... | Rêgles les problèmes on verra après...",
                "> close 32381",
                "MUSIC_MusicFree()",
                load_of(138),
                "MUSIC_MusicPlay()",
                "> click 3093 in 3354",
                "MUSIC_Free()",
            }));
}

// Opening a level-2 dialog swaps the tune even when another one is already open, and so does each
// closing.
TEST_F(Level2Dialog, TwoOpenAtOnceEachSwapTheTune) {
  std::vector<int> open_with_two;
  UserScript script;
  type_worked_example(script)
      .click(IDD_MAIN, IDC_GENERATE)
      .dismiss()
      .click(IDD_MAIN, IDC_LEVEL2)
      .click(IDD_MAIN, IDC_LEVEL2)
      .then([&] { open_with_two = visible_dialogs(); })
      .close(IDD_LEVEL2) // the second
      .close(IDD_LEVEL2) // then the first
      .click(IDD_MAIN, IDC_QUIT);
  EXPECT_EQ(run(script), 57005);

  EXPECT_EQ(open_with_two, (std::vector<int>{IDD_MAIN, IDD_LEVEL2, IDD_LEVEL2}));
  const Texts level2_tune = {"MUSIC_MusicFree()", load_of(2210), "MUSIC_MusicPlay()"};
  const Texts main_tune = {"MUSIC_MusicFree()", load_of(138), "MUSIC_MusicPlay()"};
  Texts expected;
  // The swaps in the order they happen: a level-2 load for each of the two openings, then a main
  // load for each of the two closings.
  for (const Texts *swap : {&level2_tune, &level2_tune, &main_tune, &main_tune}) {
    expected.insert(expected.end(), swap->begin(), swap->end());
  }
  // Only the music entries are compared, so the actions between them do not matter.
  EXPECT_EQ(journal_entries("MUSIC_"), music_of_run(expected));
}

TEST_F(Level2Dialog, ItsPictureOpensTheAboutDialogWhichKeepsTheLevel2Tune) {
  Texts messages;
  std::vector<int> open_with_about;
  UserScript script;
  type_worked_example(script)
      .click(IDD_MAIN, IDC_GENERATE)
      .dismiss()
      .click(IDD_MAIN, IDC_LEVEL2)
      .click(IDD_LEVEL2, IDC_PICTURE)
      .then([&] { open_with_about = visible_dialogs(); })
      .click(IDD_LEVEL2, IDC_COMPUTE_PARALLEL) // still usable beneath the about dialog
      .dismiss()
      .click(IDD_ABOUT, IDC_VOTE_YES)
      .dismiss()
      .close(IDD_LEVEL2)
      .click(IDD_MAIN, IDC_QUIT);
  EXPECT_EQ(run(script), 57005);

  EXPECT_EQ(open_with_about, (std::vector<int>{IDD_MAIN, IDD_LEVEL2, IDD_ABOUT}));
  // While the about dialog is open there is one more MusicPlay() with no free or load. Closing the
  // level-2 dialog alone brings the main tune back.
  EXPECT_EQ(journal_entries("MUSIC_"),
            music_of_run({"MUSIC_MusicFree()", load_of(2210), "MUSIC_MusicPlay()",
                          "MUSIC_MusicPlay()", // the about dialog: the level-2 tune goes on
                          "MUSIC_MusicFree()", load_of(138), "MUSIC_MusicPlay()"}));
  // Three boxes: the generation's, the computation's under the about dialog, and the thanks for
  // the vote.
  EXPECT_EQ(journal_entries("message").size(), 3u);
}

TEST_F(Level2Dialog, CommandsWithANonzeroCodeDoNothing) {
  std::vector<int> open_after;
  // Starts far from the expected 0, so a lambda that never ran cannot pass.
  size_t boxes_after = 99;
  UserScript script;
  type_worked_example(script)
      .click(IDD_MAIN, IDC_GENERATE)
      .dismiss()
      .click(IDD_MAIN, IDC_LEVEL2)
      .then([&] {
        const HWND level2 = find_dialog(IDD_LEVEL2);
        // Each command carries a notification code that no plain click sends, or is the IDOK and
        // IDCANCEL that Enter and Escape send.
        for (const WPARAM command :
             {MAKEWPARAM(IDC_PICTURE, STN_DBLCLK), MAKEWPARAM(IDC_COMPUTE_PARALLEL, 1),
              MAKEWPARAM(IDOK, 0), MAKEWPARAM(IDCANCEL, 0), MAKEWPARAM(IDC_POT_R1, EN_CHANGE)}) {
          // SendMessageA waits until the dialog has handled each command before the next one is
          // sent.
          SendMessageA(level2, WM_COMMAND, command, 0);
        }
        open_after = visible_dialogs();
        boxes_after = open_message_boxes().size();
      })
      .close(IDD_LEVEL2)
      .click(IDD_MAIN, IDC_QUIT);
  EXPECT_EQ(run(script), 57005);

  EXPECT_EQ(open_after, (std::vector<int>{IDD_MAIN, IDD_LEVEL2}));
  EXPECT_EQ(boxes_after, 0u);
  // In the whole run only the generation's box appears, so no sent command showed one, not even
  // one closed before the count.
  EXPECT_EQ(journal_entries("message"), Texts{kGenerated});
}
} // namespace
