// Pictures of the program's three dialogs for the README, taken from the real
// program running offscreen: the main dialog after a generation of the worked
// example, the level-2 dialog after its calculation, the about dialog.
//
//   shell_screenshots <folder>     (QT_QPA_PLATFORM=offscreen, SDL_AUDIODRIVER=dummy)

#include "shell/app_main.h"
#include "tests/shell/user_script.h"

#include <cstdio>
#include <string>

using namespace platform_testing;

namespace {
bool all_taken = true;

void take(int dialog, const std::string &path) {
  process_events();
  if (!grab_dialog(find_dialog(dialog), path)) {
    std::fprintf(stderr, "could not write %s\n", path.c_str());
    all_taken = false;
  }
}

void write_field(int control, const char *text) {
  SetDlgItemTextA(find_dialog(kMainDialog), control, text);
}
} // namespace

int main(int argc, char **argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
    return 2;
  }
  const std::string folder = argv[1];
  UserScript script;
  script
      .then([] {
        write_field(45149, "10k");
        write_field(229, "1k");
        write_field(3557, "200m");
      })
      .click(kMainDialog, 1589) // "Générer !!!"
      .dismiss()
      .then([&] { take(kMainDialog, folder + "/main.png"); })
      .click(kMainDialog, 2023)    // "Niveau 2 !"
      .click(kLevel2Dialog, 28246) // "Génére moi sa !!!"
      .dismiss()
      .then([&] { take(kLevel2Dialog, folder + "/level2.png"); })
      .click(kLevel2Dialog, 1638) // the picture: the about dialog
      .then([&] { take(kAboutDialog, folder + "/about.png"); })
      .click(kAboutDialog, 3136)
      .dismiss()
      .close(kLevel2Dialog)
      .click(kMainDialog, 3093); // "Quitter"
  script.start();
  static char empty_command_line[] = "";
  const int exit_code = app_main(GetModuleHandleA(nullptr), nullptr, empty_command_line, 1);
  if (exit_code != 57005 || !script.finished()) {
    std::fprintf(stderr, "the program did not run to its end (exit code %d)\n", exit_code);
    return 1;
  }
  return all_taken ? 0 : 1;
}
