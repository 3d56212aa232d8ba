// The cahier des charges kept in a file, through the real program: saved
// from the context menu and by Ctrl+S, opened from the menu, by Ctrl+O, from
// the recent files, dropped on the dialog and named on the command line; a
// file with lines it does not know, and a file that is no design at all.
// Then the music: off by M and from the menu, kept across a restart.

#include "shell/program_state.h"
#include "tests/shell/context_menu_dialogs.h"
#include "tests/shell/journal.h"
#include "tests/shell/program_run.h"
#include "tests/shell/worked_example.h"

#include <fstream>

using namespace platform_testing;
using Texts = std::vector<std::string>;

namespace {

// The worked example as the program saves it: the fields of the cahier des
// charges as typed, in reading order, then the generation.
const std::string kWorkedExampleFile = "# adsr555 : cahier des charges\n"
                                       "vcc=15\n"
                                       "vd=0.7\n"
                                       "c=10u\n"
                                       "r3r4=10k\n"
                                       "r5=1k\n"
                                       "attack_min=100m\n"
                                       "attack_max=500m\n"
                                       "decay_min=200m\n"
                                       "decay_max=500m\n"
                                       "sustain_min=5,5\n"
                                       "sustain_max=7,5\n"
                                       "release_min=200m\n"
                                       "release_max=500m\n"
                                       "generate\n";

void write(const std::string &path, const std::string &content) {
  std::ofstream(path, std::ios::binary) << content;
}

class DesignFiles : public ProgramRun {
protected:
  ScratchFolder folder_;
};

TEST_F(DesignFiles, SavedFromTheMenuAndByItsKeyAsTheCalculatorRunsIt) {
  const std::string by_menu = folder_.file("menu.adsr555");
  const std::string by_key = folder_.file("touche.adsr555");
  UserScript script;
  type_worked_example(script);
  open_from_menu(script, kSaveItem).save_as(by_menu, 0);
  script.press(IDD_MAIN, Key::ctrl_s).save_as(by_key, 0).click(IDD_MAIN, IDC_QUIT);
  EXPECT_EQ(run(script), 57005);

  EXPECT_EQ(read_file(by_menu), kWorkedExampleFile);
  EXPECT_EQ(read_file(by_key), kWorkedExampleFile);
  EXPECT_EQ(journal_entries("message"), Texts{}); // saving generates nothing
}

// The design opened in a run that starts afresh: the fields as typed, the
// results generated with the button's message, and the file among the
// recent ones of the next menu, from which it opens again.
TEST_F(DesignFiles, OpenedFromTheMenuByItsKeyAndFromTheRecentFiles) {
  const std::string path = folder_.file("exemple.adsr555");
  write(path, kWorkedExampleFile);
  std::map<int, std::string> after_menu, after_key, after_recent;
  std::string r3r4_typed;
  UserScript script;
  open_from_menu(script, kOpenItem)
      .open_file(path)
      .dismiss()
      .then([&] {
        after_menu = main_outputs();
        r3r4_typed = field_text(IDD_MAIN, IDC_R3R4);
      })
      .type(IDD_MAIN, IDC_R2, "1")
      .press(IDD_MAIN, Key::ctrl_o)
      .open_file(path)
      .dismiss()
      .then([&] { after_key = main_outputs(); })
      .type(IDD_MAIN, IDC_R2, "1");
  open_from_menu(script, "&1 exemple.adsr555")
      .dismiss()
      .then([&] { after_recent = main_outputs(); })
      .click(IDD_MAIN, IDC_QUIT);
  EXPECT_EQ(run(script), 57005);

  EXPECT_EQ(after_menu, kWorkedExampleOutputs);
  EXPECT_EQ(after_key, kWorkedExampleOutputs);
  EXPECT_EQ(after_recent, kWorkedExampleOutputs);
  EXPECT_EQ(r3r4_typed, "10k");
  EXPECT_EQ(journal_entries("message"), (Texts{kGenerated, kGenerated, kGenerated}));
  EXPECT_EQ(journal_entries("menu").back(), "menu | " + kToolItems + " | " + kOpenItem + " | " +
                                                kSaveItem + " | &1 exemple.adsr555 | " +
                                                kMusicItem);
  EXPECT_EQ(program_state().values_generated, 1);
}

// Dropped on a field, the file still opens (the field takes no file's
// address as text); the lines the main dialog has no use for are named.
TEST_F(DesignFiles, DroppedOnTheDialogOpensWhatItCanAndNamesWhatItSkipped) {
  const std::string path = folder_.file("bizarre.adsr555");
  write(path, "# a teacher's notes\n"
              "r3r4=10k\n"
              "pot_r1=10k\n"
              "r5=1k\n"
              "parts E24\n"
              "decay_min=200m\n"
              "rien du tout\n"
              "\n"
              "generate\n");
  std::map<int, std::string> shown;
  UserScript script;
  script.drop(IDD_MAIN, IDC_R2, path)
      .dismiss()
      .dismiss()
      .then([&] { shown = main_outputs(); })
      .click(IDD_MAIN, IDC_QUIT);
  EXPECT_EQ(run(script), 57005);

  EXPECT_EQ(shown, kWorkedExampleOutputs);
  EXPECT_EQ(
      journal_entries("message"),
      (Texts{kGenerated, "message to 3354 | Pas tout compris ! | J'ai ouvert « bizarre.adsr555 » "
                         "comme j'ai pu, jeune padawan : les lignes 3, 5 et 7 ne veulent rien "
                         "dire pour un cahier des charges, je les ai sautées."}));
}

TEST_F(DesignFiles, NamedOnTheCommandLineOpensOnceTheDialogShows) {
  const std::string path = folder_.file("ligne de commande.adsr555");
  write(path, kWorkedExampleFile);
  std::map<int, std::string> shown;
  UserScript script;
  script.dismiss().then([&] { shown = main_outputs(); }).click(IDD_MAIN, IDC_QUIT);
  EXPECT_EQ(run(script, "\"" + path + "\""), 57005);

  EXPECT_EQ(shown, kWorkedExampleOutputs);
  EXPECT_EQ(journal_entries("message"), Texts{kGenerated});
}

// A file that is no design, and one that is gone, change nothing typed.
TEST_F(DesignFiles, NoDesignOrNoFileIsRefusedAndLeavesTheFields) {
  const std::string picture = folder_.file("photo.png");
  write(picture, "\x89PNG\r\n\x1a\n\x00\x00\x00\rIHDR");
  std::string r3r4_after;
  UserScript script;
  script.type(IDD_MAIN, IDC_R3R4, "22k")
      .drop(IDD_MAIN, 0, picture)
      .dismiss()
      .drop(IDD_MAIN, 0, folder_.file("parti.adsr555"))
      .dismiss()
      .then([&] { r3r4_after = field_text(IDD_MAIN, IDC_R3R4); })
      .click(IDD_MAIN, IDC_QUIT);
  EXPECT_EQ(run(script), 57005);

  EXPECT_EQ(r3r4_after, "22k");
  EXPECT_EQ(journal_entries("message"),
            (Texts{"message to 3354 | Raté ! | « photo.png » n'a rien d'un cahier des charges : "
                   "je n'y ai pas compris une ligne, alors je n'ai touché à rien.",
                   "message to 3354 | Raté ! | Impossible d'ouvrir « parti.adsr555 » : il "
                   "n'existe pas, ou tu n'as pas le droit de le lire."}));
}

using Music = ProgramRun;

// M outside the fields turns the tune off (an "m" typed in a field is a
// milli), the menu's ticked "Musique" back on; the choice is kept: the next
// run starts silent, its level-2 tune too, until the menu turns it on.
TEST_F(Music, OffByItsKeyOnFromTheMenuAndKeptForTheNextRun) {
  std::optional<MenuItemLook> playing, silent;
  UserScript first;
  type_worked_example(first) // "200m": an m typed
      .press(IDD_MAIN, Key::tab)
      .press(IDD_MAIN, Key::m)
      .right_click(IDD_MAIN, 150, 20)
      .look_at_menu([&] { silent = menu_item_look(kMusicItem); })
      .choose(kMusicItem)
      .right_click(IDD_MAIN, 150, 20)
      .look_at_menu([&] { playing = menu_item_look(kMusicItem); })
      .dismiss_menu()
      .press(IDD_MAIN, Key::m)
      .click(IDD_MAIN, IDC_QUIT);
  EXPECT_EQ(run(first), 57005);
  ASSERT_TRUE(playing && silent);
  EXPECT_TRUE(playing->checked);
  EXPECT_FALSE(silent->checked);
  EXPECT_EQ(journal_entries("MUSIC_"),
            music_of_run({"MUSIC_MusicFree()", "MUSIC_MusicFree()", load_of(IDR_MAIN_TUNE),
                          "MUSIC_MusicPlay()", "MUSIC_MusicFree()"}));

  journal().clear();
  UserScript second;
  type_worked_example(second)
      .click(IDD_MAIN, IDC_GENERATE)
      .dismiss()
      .click(IDD_MAIN, IDC_LEVEL2)
      .close(IDD_LEVEL2)
      .right_click(IDD_MAIN, 150, 20)
      .choose(kMusicItem)
      .click(IDD_MAIN, IDC_QUIT);
  EXPECT_EQ(run(second), 57005);
  EXPECT_EQ(journal_entries("MUSIC_"),
            (Texts{"MUSIC_GetVersion()", "MUSIC_Init(-1, 44100, 16)", "MUSIC_MusicFree()",
                   load_of(IDR_MAIN_TUNE), "MUSIC_MusicPlay()", "MUSIC_Free()"}));
}

} // namespace
