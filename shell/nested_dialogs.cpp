#include "shell/nested_dialogs.h"

#include "shell/dialog_procedures.h"

namespace {
constexpr WORD kLevel2Dialog = 32381;
constexpr WORD kAboutDialog = 2736;
constexpr WORD kSmallIcon = 448;
} // namespace

void open_level2_dialog(HINSTANCE instance) {
  DialogBoxParamA(instance, MAKEINTRESOURCEA(kLevel2Dialog), nullptr, level2_dialog_proc, 0);
}

void open_about_dialog(HINSTANCE instance) {
  DialogBoxParamA(instance, MAKEINTRESOURCEA(kAboutDialog), nullptr, about_dialog_proc, 0);
}

void show_icon_and_title(HWND dialog, HINSTANCE instance, const char *title) {
  const HICON icon = LoadIconA(instance, MAKEINTRESOURCEA(kSmallIcon));
  SendMessageA(dialog, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon));
  SetWindowTextA(dialog, title);
}
