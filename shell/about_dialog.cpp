#include "codepage/cp1252.h"
#include "musiclib/music.h"
#include "resources/resource_ids.h"
#include "shell/dialog_procedures.h"
#include "shell/nested_dialogs.h"
#include "shell/user_guide.h"

namespace {
// The program's own words, stored as Windows-1252.
constexpr const char *kAboutTitle = "Votez Quorvane !!!";
constexpr const char *kThanksText = "Merci mec ;) ou meuf (on sait jamais)";
constexpr const char *kThanksCaption = "Quorvane : C'est merveilleux !!!";
constexpr const char *kBrokenText =
    "Désolé ce bouton est en panne veuillez utiliser l'autre bouton !"_cp1252;
constexpr const char *kBrokenCaption = "Probleme ?";

void on_about_command(HWND dialog, WORD control, WORD code) {
  switch (control) {
  case IDC_VOTE_YES: // thanks on a click, closes whatever the code
    if (code == 0) {
      MessageBoxA(dialog, kThanksText, kThanksCaption, MB_OK);
    }
    SendMessageA(dialog, WM_CLOSE, 0, 0);
    return;
  case IDC_VOTE_NO: // it only says it is broken
    if (code == 0) {
      MessageBoxA(dialog, kBrokenText, kBrokenCaption, MB_OK);
    }
    return;
  }
}
} // namespace

INT_PTR about_dialog_proc(HWND dialog, UINT message, WPARAM wparam, LPARAM) {
  switch (message) {
  case WM_INITDIALOG:
    show_icon_and_title(dialog, GetModuleHandleA(nullptr), kAboutTitle);
    // The tune of the dialog beneath goes on: nothing is loaded here.
    MUSIC_MusicPlay();
    return TRUE;
  case WM_COMMAND:
    on_about_command(dialog, LOWORD(wparam), HIWORD(wparam));
    return TRUE;
  case WM_HELP:
    open_user_guide(dialog, GuideSection::about);
    return TRUE;
  case WM_CLOSE:
    EndDialog(dialog, 1);
    return TRUE;
  }
  return FALSE;
}
