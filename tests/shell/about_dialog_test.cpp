// The about dialog: its title, its two buttons, and the music that it only
// asks to go on.

#include "codepage/cp1252.h"
#include "tests/shell/journal.h"
#include "tests/shell/program_run.h"

using namespace platform_testing;
using Texts = std::vector<std::string>;

namespace {
using AboutDialog = ProgramRun;

const std::string kBroken = "message to 2736 | Probleme ? | Désolé ce bouton est en panne "
                            "veuillez utiliser l'autre bouton !";
const std::string kThanks =
    "message to 2736 | Quorvane : C'est merveilleux !!! | Merci mec ;) ou meuf (on sait jamais)";

std::string about_title() {
  for (const OpenDialog &open : open_dialogs()) {
    if (open.template_number == IDD_ABOUT) {
      return cp1252_to_utf8(open.title);
    }
  }
  return "no about dialog";
}

TEST_F(AboutDialog, NonJamaisOnlyComplainsAndOkJeVoteThanksThenCloses) {
  std::string title;
  std::vector<int> open_after_three_refusals, open_while_thanking, open_at_the_end;
  UserScript script;
  script.click(IDD_MAIN, IDC_HEROES).then([&] { title = about_title(); });
  for (int time = 0; time < 3; ++time) {
    script.click(IDD_ABOUT, IDC_VOTE_NO).dismiss();
  }
  script.then([&] { open_after_three_refusals = visible_dialogs(); })
      .click(IDD_ABOUT, IDC_VOTE_YES)
      .then([&] { open_while_thanking = visible_dialogs(); })
      .dismiss()
      .then([&] { open_at_the_end = visible_dialogs(); })
      .click(IDD_MAIN, IDC_QUIT);
  EXPECT_EQ(run(script), 57005);

  EXPECT_EQ(title, "Votez Quorvane !!!");
  EXPECT_EQ(open_after_three_refusals, (std::vector<int>{IDD_MAIN, IDD_ABOUT}));
  EXPECT_EQ(open_while_thanking, (std::vector<int>{IDD_MAIN, IDD_ABOUT}));
  EXPECT_EQ(open_at_the_end, std::vector<int>{IDD_MAIN});
  EXPECT_EQ(journal(), (Texts{
                           "MUSIC_GetVersion()",
                           "MUSIC_Init(-1, 44100, 16)",
                           "MUSIC_MusicFree()",
                           load_of(138),
                           "MUSIC_MusicPlay()",
                           "> click 24128 in 3354",
                           "MUSIC_MusicPlay()",
                           "> click 23616 in 2736",
                           kBroken,
                           "> click 23616 in 2736",
                           kBroken,
                           "> click 23616 in 2736",
                           kBroken,
                           "> click 3136 in 2736",
                           kThanks,
                           "> click 3093 in 3354",
                           "MUSIC_Free()",
                       }));
}

TEST_F(AboutDialog, OkJeVoteWithANonzeroCodeClosesWithoutThanks) {
  std::vector<int> open_after;
  size_t boxes_after = 99;
  UserScript script;
  script
      .click(IDD_MAIN, IDC_PICTURE) // the picture
      .then([&] {
        const HWND about = find_dialog(IDD_ABOUT);
        for (const WPARAM command :
             {MAKEWPARAM(IDC_VOTE_NO, 1), MAKEWPARAM(IDOK, 0), MAKEWPARAM(IDCANCEL, 0)}) {
          SendMessageA(about, WM_COMMAND, command, 0);
        }
        boxes_after = open_message_boxes().size();
        SendMessageA(about, WM_COMMAND, MAKEWPARAM(IDC_VOTE_YES, 1), 0);
        open_after = visible_dialogs();
      })
      .click(IDD_MAIN, IDC_QUIT);
  EXPECT_EQ(run(script), 57005);

  EXPECT_EQ(boxes_after, 0u);
  EXPECT_EQ(open_after, std::vector<int>{IDD_MAIN});
  EXPECT_EQ(journal_entries("message"), Texts{});
}
} // namespace
