// Pictures of the program's dialogs for docs/user-guide.md, taken from the real
// program running offscreen: the main dialog after a generation of the worked
// example, the level-2 dialog after its calculation, the about dialog, the
// tooltip of R2, the standard parts (exact, then robust), the resistors to buy
// by their colours, the breadboard plan and the envelope of the worked
// example, then the same with a chord held on its keyboard row.
//
//   shell_screenshots <folder>     (QT_QPA_PLATFORM=offscreen, SDL_AUDIODRIVER=dummy)

#include "shell/app_main.h"
#include "tests/shell/user_script.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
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

// The main dialog with the tooltip of a result field over it.
void take_tooltip(int control, const std::string &path) {
  const HWND main = find_dialog(IDD_MAIN);
  if (!show_tooltip(main, control) || !grab_dialog_with_tooltip(main, path)) {
    std::fprintf(stderr, "could not write %s\n", path.c_str());
    all_taken = false;
  }
}

void write_field(int control, const char *text) {
  SetDlgItemTextA(find_dialog(IDD_MAIN), control, text);
}
} // namespace

int main(int argc, char **argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
    return 2;
  }
  const std::string folder = argv[1];
  // The dialogs as on a first run: no settings kept from the user's own runs,
  // none left to them.
  const std::filesystem::path settings =
      std::filesystem::temp_directory_path() / ("adsr555-screenshots-" + std::to_string(getpid()));
  setenv("XDG_CONFIG_HOME", settings.c_str(), 1);
  UserScript script;
  script
      .then([] {
        write_field(45149, "10k");
        write_field(229, "1k");
        write_field(3557, "200m");
      })
      .click(IDD_MAIN, IDC_GENERATE)
      .dismiss()
      .then([&] { take(IDD_MAIN, folder + "/main.png"); })
      .click(IDD_MAIN, IDC_LEVEL2)
      .click(IDD_LEVEL2, IDC_COMPUTE_PARALLEL)
      .dismiss()
      .then([&] { take(IDD_LEVEL2, folder + "/level2.png"); })
      .click(IDD_LEVEL2, IDC_PICTURE) // the picture: the about dialog
      .then([&] { take(IDD_ABOUT, folder + "/about.png"); })
      .click(IDD_ABOUT, IDC_VOTE_YES)
      .dismiss()
      .close(IDD_LEVEL2)
      .then([&] { take_tooltip(IDC_R2, folder + "/tooltip.png"); })
      .right_click(IDD_MAIN, 150, 20)
      .choose("Pièces normalisées…")
      .then([&] { take(IDD_PARTS, folder + "/parts.png"); })
      .right_click(IDD_PARTS, 12, 12)
      .choose("Couleurs des résistances…")
      .then([&] { take(IDD_BANDS, folder + "/bands.png"); })
      .close(IDD_BANDS)
      // Ten million builds: the progress bar in the place of the calm words,
      // the last figures shown meanwhile; the next edit stops them.
      .then([&] {
        const HWND parts = find_dialog(IDD_PARTS);
        SetDlgItemTextA(parts, IDC_MONTE_CARLO_RUNS, "10000000");
        wait_until([] { return false; }, std::chrono::milliseconds(400));
        take(IDD_PARTS, folder + "/parts_working.png");
        SetDlgItemTextA(parts, IDC_MONTE_CARLO_RUNS, "10000");
      })
      .select(IDD_PARTS, IDC_ROBUST_CHOICE, 1) // "Conception robuste"
      .then([&] { take(IDD_PARTS, folder + "/parts_robust.png"); })
      .close(IDD_PARTS)
      .right_click(IDD_MAIN, 150, 20)
      .choose("Plan de câblage…")
      .then([&] { take(IDD_BREADBOARD, folder + "/breadboard.png"); })
      .close(IDD_BREADBOARD)
      .right_click(IDD_MAIN, 150, 20)
      .choose("Courbe de l'enveloppe…")
      .then([&] { take(IDD_ENVELOPE, folder + "/envelope.png"); })
      // A chord held on the keyboard row for a moment: the keys lit, the
      // marker on the plot.
      .click(IDD_ENVELOPE, IDC_ENVELOPE_KEYBOARD)
      .then([&] {
        for (const int scan_code : {0x1E, 0x20, 0x22}) { // C, E, G: Q D G or A D G
          key_at(find_dialog(IDD_ENVELOPE), scan_code, true);
        }
        wait_until([] { return false; }, std::chrono::milliseconds(300));
        take(IDD_ENVELOPE, folder + "/envelope_keys.png");
        for (const int scan_code : {0x1E, 0x20, 0x22}) {
          key_at(find_dialog(IDD_ENVELOPE), scan_code, false);
        }
      })
      .close(IDD_ENVELOPE)
      .click(IDD_MAIN, IDC_QUIT);
  script.start();
  static char empty_command_line[] = "";
  const int exit_code = app_main(GetModuleHandleA(nullptr), nullptr, empty_command_line, 1);
  std::error_code ignored;
  std::filesystem::remove_all(settings, ignored);
  if (exit_code != 57005 || !script.finished()) {
    std::fprintf(stderr, "the program did not run to its end (exit code %d)\n", exit_code);
    return 1;
  }
  return all_taken ? 0 : 1;
}
