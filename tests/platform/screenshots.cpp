// Opens each of the program's three dialogs with a trivial procedure and
// saves a picture of each to the given folder:
//   platform_screenshots /tmp/dialogs
// Runs under any Qt platform; offscreen needs no display.

#include "platform/testing.h"
#include "platform/win32.h"
#include "resources/resource_ids.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

struct Shot {
  int template_number;
  const char *title; // set as the program sets it
  const char *file;
};

// The main dialog keeps its template's caption; the other two get the small icon and a caption.
constexpr Shot kShots[] = {
    {IDD_MAIN, nullptr, "main-dialog.png"},
    {IDD_LEVEL2, "Niveau 2 !", "level2-dialog.png"},
    {IDD_ABOUT, "Votez Quorvane !!!", "about-dialog.png"},
};

// Set before each DialogBoxParamA and read by show_only during WM_INITDIALOG, since the dialog
// gets no parameter to carry the title.
const char *g_title = nullptr;

INT_PTR show_only(HWND dialog, UINT message, WPARAM, LPARAM) {
  switch (message) {
  case WM_INITDIALOG:
    if (g_title) {
      SendMessageA(dialog, WM_SETICON, ICON_SMALL,
                   reinterpret_cast<LPARAM>(
                       LoadIconA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDI_SMALL))));
      SetWindowTextA(dialog, g_title);
    }
    return TRUE;
  case WM_CLOSE:
    // The 1 passed here is what main takes as proof that the dialog opened; any other result
    // counts as a failure.
    EndDialog(dialog, 1);
    return TRUE;
  }
  return FALSE;
}

} // namespace

int main(int argc, char **argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s OUTPUT_FOLDER\n", argv[0]);
    return 2;
  }
  const std::string folder = argv[1];
  // The last argument 0 keeps a platform the caller has already chosen.
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  platform_testing::Watchdog watchdog(std::chrono::seconds(60), "screenshots");
  int failures = 0;
  for (const Shot &shot : kShots) {
    g_title = shot.title;
    // The callback runs inside DialogBoxParamA's modal loop: it grabs the topmost dialog, then
    // closes it even when the grab failed, so that DialogBoxParamA returns.
    platform_testing::run_soon([&] {
      platform_testing::process_events();
      const HWND dialog = platform_testing::top_dialog();
      const std::string path = folder + "/" + shot.file;
      if (!dialog || !platform_testing::grab_dialog(dialog, path)) {
        std::fprintf(stderr, "could not save %s\n", path.c_str());
        ++failures;
      }
      platform_testing::close_dialog(dialog);
    });
    if (DialogBoxParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(shot.template_number), nullptr,
                        show_only, 0) != 1) {
      std::fprintf(stderr, "dialog %d did not open\n", shot.template_number);
      ++failures;
    }
  }
  // Exit status 2 is wrong usage, 1 is at least one dialog not opened or not saved, and 0 is all
  // three saved.
  return failures == 0 ? 0 : 1;
}
