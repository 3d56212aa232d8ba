// The main dialog: the engine's commands behind its buttons, with their
// fields and messages; what opens what; keys and notifications that do
// nothing; a surface to drag.

#include "shell/program_state.h"
#include "tests/shell/journal.h"
#include "tests/shell/program_run.h"
#include "tests/shell/worked_example.h"

using namespace platform_testing;
using Texts = std::vector<std::string>;

namespace {
using MainDialog = ProgramRun;

TEST_F(MainDialog, GenerateFillsTheEightFieldsThenCongratulates) {
  std::map<int, std::string> shown;
  // Starts at -1, so a lambda that never ran cannot pass as the expected 0.
  int flag_while_message_open = -1;
  UserScript script;
  type_worked_example(script)
      .click(IDD_MAIN, IDC_GENERATE)
      .then([&] {
        // Taken while the congratulation box is still open: the fields are already filled before
        // it is dismissed.
        shown = main_outputs();
        flag_while_message_open = program_state().values_generated;
      })
      .dismiss()
      .click(IDD_MAIN, IDC_QUIT);
  EXPECT_EQ(run(script), 57005);

  EXPECT_EQ(shown, kWorkedExampleOutputs);
  EXPECT_EQ(journal_entries("message"), Texts{kGenerated});
  // Cleared by the typing, set again once the message was dismissed.
  EXPECT_EQ(flag_while_message_open, 0);
  EXPECT_EQ(program_state().values_generated, 1);
}

TEST_F(MainDialog, VerifyRefusesAfterAGenerationAndPassesOnceTheUserHasTyped) {
  UserScript script;
  // Five dismissals for five boxes: the generation's, Verify refusing the generated sheet, Verify
  // passing, then the failed Verify's two boxes.
  type_worked_example(script)
      .click(IDD_MAIN, IDC_GENERATE)
      .dismiss()
      .click(IDD_MAIN, IDC_VERIFY)
      .dismiss()
      .type(IDD_MAIN, IDC_R2, "1700") // R2 retyped, within 200 of 1606
      .click(IDD_MAIN, IDC_VERIFY)
      .dismiss()
      .type(IDD_MAIN, IDC_R2, "1900") // and now beyond
      .click(IDD_MAIN, IDC_VERIFY)
      .dismiss()
      .dismiss()
      .click(IDD_MAIN, IDC_QUIT);
  EXPECT_EQ(run(script), 57005);

  // With R2 at 1700, it is 94 from 1606, within the 200 allowed. At 1900 it is 294 away, so Verify
  // reports R2 and then the summary.
  EXPECT_EQ(journal_entries("message"),
            (Texts{
                kGenerated,
                "message to 3354 | You fool... | Tu viens de générer patate ! Et c'est pas cette "
                "PRO RELEASE qui fabriquera de fausses valeurs...\nEntre donc tes résultats que "
                "je puisse te dire qu'il ne sont pas bon...",
                "message to 3354 | You want a pro release ? Ostrid made it for you... | Rien "
                "d'incohérent n'a été détécté",
                "message to 3354 | Echec ! | Mauvais calcul pour R2...",
                "message to 3354 | PRO RELEASE ! | Tu as quelques erreurs à revoir jeune padawan !",
            }));
}

TEST_F(MainDialog, Level2OnAnInvalidSheetShowsTheReadingsMessagesAndOpensNothing) {
  std::vector<int> open_after;
  UserScript script;
  script.click(IDD_MAIN, IDC_LEVEL2); // "Niveau 2 !" on the template as it stands
  // Ten dismissals: eight boxes for missing values, the R3+R4 one, then the closing summary.
  for (int message = 0; message < 10; ++message) {
    script.dismiss();
  }
  script.then([&] { open_after = visible_dialogs(); }).click(IDD_MAIN, IDC_QUIT);
  EXPECT_EQ(run(script), 57005);

  // The untouched template reports each missing field in its own box, in the order listed below.
  const std::string stupid = "message to 3354 | Stupide ! | Merci d'entrer une valeur pour ";
  EXPECT_EQ(
      journal_entries("message"),
      (Texts{stupid + "R1 Max", stupid + "R2", stupid + "R4 Min", stupid + "R4 Max",
             stupid + "R6 Max", stupid + "R7", stupid + "R8 Max", stupid + "R9",
             "message to 3354 | Probleme ? | Fixe R3+R4 ! Idiot !",
             "message to 3354 | Probleme ? | Corrigez toutes les erreurs avant de continuer"}));
  // With errors present, Level 2 opens nothing, and no swap appears in the music entries.
  EXPECT_EQ(open_after, std::vector<int>{IDD_MAIN});
  EXPECT_EQ(journal_entries("MUSIC_"), music_of_run({}));
}

TEST_F(MainDialog, EscapeAndEnterCloseNoDialog) {
  std::vector<int> open_after;
  UserScript script;
  // Escape and Enter are pressed in each of the three dialogs while all are open. The check below
  // shows that none of them closed.
  type_worked_example(script)
      .click(IDD_MAIN, IDC_GENERATE)
      .dismiss()
      .click(IDD_MAIN, IDC_LEVEL2)
      .click(IDD_LEVEL2, IDC_PICTURE) // its picture: the about dialog
      .press(IDD_ABOUT, Key::escape)
      .press(IDD_ABOUT, Key::enter)
      .press(IDD_LEVEL2, Key::escape)
      .press(IDD_LEVEL2, Key::enter)
      .press(IDD_MAIN, Key::escape)
      .press(IDD_MAIN, Key::enter)
      .then([&] { open_after = visible_dialogs(); })
      .click(IDD_ABOUT, IDC_VOTE_YES)
      .dismiss()
      .close(IDD_LEVEL2)
      .click(IDD_MAIN, IDC_QUIT);
  EXPECT_EQ(run(script), 57005);

  EXPECT_EQ(open_after, (std::vector<int>{IDD_MAIN, IDD_LEVEL2, IDD_ABOUT}));
  EXPECT_EQ(journal_entries("message").size(), 2u); // the generation's and the thanks
}

// Commands that only a click makes act: any other notification code, and
// the IDOK and IDCANCEL of Enter and Escape, do nothing.
TEST_F(MainDialog, CommandsWithANonzeroCodeOrFromNoButtonDoNothing) {
  // A WM_COMMAND in its two halves: the control in the low word and the notification code in the
  // high word, joined by MAKEWPARAM.
  struct Command {
    WORD control;
    WORD code;
  };
  // Per the other test's journal, 1589, 2023 and 3093 are Generate, Level 2 and Quit. BN_CLICKED +
  // 1 and 0xFFFF sit on either side of a click's code.
  const Command commands[] = {
      {1589, BN_CLICKED + 1}, {740, 1},           {2023, 1},
      {1638, STN_DBLCLK},     {24128, 1},         {3093, 1},
      {81, EN_CHANGE},        {204, EN_SETFOCUS}, {IDOK, BN_CLICKED},
      {IDCANCEL, BN_CLICKED}, {1589, 0xFFFF},
  };
  std::vector<int> open_after;
  // Starts far from the expected 0, so a lambda that never ran cannot pass.
  size_t boxes_after = 99;
  UserScript script;
  script
      .then([&] {
        for (const Command &command : commands) {
          // Sent before any typing and with no script step in between. A command that acted would
          // show up as a dialog, a box or a tune swap.
          SendMessageA(find_dialog(IDD_MAIN), WM_COMMAND, MAKEWPARAM(command.control, command.code),
                       0);
        }
        open_after = visible_dialogs();
        boxes_after = open_message_boxes().size();
      })
      .click(IDD_MAIN, IDC_QUIT);
  EXPECT_EQ(run(script), 57005);

  EXPECT_EQ(open_after, std::vector<int>{IDD_MAIN});
  EXPECT_EQ(boxes_after, 0u);
  // No swap appears: no sent command opened the level-2 dialog.
  EXPECT_EQ(journal_entries("MUSIC_"), music_of_run({}));
}

TEST_F(MainDialog, StaysUsableWhileTheNestedDialogsAreOpen) {
  std::vector<int> open_with_two_abouts;
  UserScript script;
  // The main dialog keeps working while level 2 is open. It generates again, then Heroes and its
  // picture each open an about dialog.
  type_worked_example(script)
      .click(IDD_MAIN, IDC_GENERATE)
      .dismiss()
      .click(IDD_MAIN, IDC_LEVEL2)   // level 2 opens
      .click(IDD_MAIN, IDC_GENERATE) // the main dialog still generates
      .dismiss()
      .click(IDD_MAIN, IDC_HEROES)
      .click(IDD_MAIN, IDC_PICTURE) // and its picture: a second about dialog
      .then([&] { open_with_two_abouts = visible_dialogs(); })
      .click(IDD_ABOUT, IDC_VOTE_YES)
      .dismiss()
      .click(IDD_ABOUT, IDC_VOTE_YES)
      .dismiss()
      .close(IDD_LEVEL2)
      .click(IDD_MAIN, IDC_QUIT);
  EXPECT_EQ(run(script), 57005);

  // Two about dialogs can be open at once, beside the level-2 dialog.
  EXPECT_EQ(open_with_two_abouts, (std::vector<int>{IDD_MAIN, IDD_LEVEL2, IDD_ABOUT, IDD_ABOUT}));
  const std::string thanks =
      "message to 2736 | Quorvane : C'est merveilleux !!! | Merci mec ;) ou meuf (on sait jamais)";
  // Both generations congratulate, and each about dialog's Yes vote gives the same thanks.
  EXPECT_EQ(journal_entries("message"), (Texts{kGenerated, kGenerated, thanks, thanks}));
}

TEST_F(MainDialog, IsBlockedWhileItsOwnMessageBoxIsOpenButTheLevel2DialogIsNot) {
  bool main_takes_input = true;
  bool level2_takes_input = false;
  std::vector<int> open_during_message;
  UserScript script;
  type_worked_example(script)
      .click(IDD_MAIN, IDC_GENERATE)
      .dismiss()
      .click(IDD_MAIN, IDC_LEVEL2)
      .type(IDD_MAIN, IDC_VCC, "") // Vcc emptied: the next generation complains
      .click(IDD_MAIN, IDC_GENERATE)
      .then([&] {
        // Read while the main dialog's Vcc complaint is still open: the main dialog takes no
        // input, but the level-2 dialog still does.
        main_takes_input = accepts_input(find_dialog(IDD_MAIN));
        level2_takes_input = accepts_input(find_dialog(IDD_LEVEL2));
      })
      .click_blocked(IDD_MAIN, IDC_HEROES)     // "Héros du jour" under the message: nothing
      .click(IDD_LEVEL2, IDC_COMPUTE_PARALLEL) // level 2 computes meanwhile
      .dismiss()                               // "Victoire"
      .then([&] { open_during_message = visible_dialogs(); })
      .dismiss()
      .dismiss()
      .close(IDD_LEVEL2)
      .click(IDD_MAIN, IDC_QUIT);
  EXPECT_EQ(run(script), 57005);

  EXPECT_FALSE(main_takes_input);
  EXPECT_TRUE(level2_takes_input);
  // Message boxes are not among the visible dialogs: the Vcc complaint is still open, yet only the
  // two dialogs are listed.
  EXPECT_EQ(open_during_message, (std::vector<int>{IDD_MAIN, IDD_LEVEL2}));
  // Boxes enter the journal as they are dismissed. So "Victoire", shown after the Vcc complaint,
  // is listed before it, and the summary follows the complaint.
  EXPECT_EQ(journal_entries("message"),
            (Texts{kGenerated, "message to 32381 | Victoire | Vos valeurs jeune padawan",
                   "message to 3354 | Stupide ! | Merci d'entrer une valeur pour Vcc",
                   "message to 3354 | Probleme ? | Corrigez toutes les erreurs avant de "
                   "continuer"}));
}

TEST_F(MainDialog, MovesWhenItsSurfaceIsDragged) {
  Rect before, after;
  UserScript script;
  script
      .then([&] {
        // Everything runs inside one step: the drag and both readings.
        const HWND main = find_dialog(IDD_MAIN);
        before = client_rect(main);
        // The bottom-right corner: no control there.
        EXPECT_TRUE(drag(main, before.width - 3, before.height - 3, 40, 25));
        after = client_rect(main);
      })
      .click(IDD_MAIN, IDC_QUIT);
  EXPECT_EQ(run(script), 57005);

  // Only x and y change, by the drag's 40 and 25, so the rectangle must report a position that
  // moves with the window. Width and height stay the same.
  EXPECT_EQ(after, (Rect{before.x + 40, before.y + 25, before.width, before.height}));
}
} // namespace
