#include "shell/nested_dialogs.h"

#include "resources/resource_ids.h"
#include "shell/dialog_procedures.h"
#include "shell/wide_text.h"

#include <string>

void open_level2_dialog(HINSTANCE instance) {
  DialogBoxParamA(instance, MAKEINTRESOURCEA(IDD_LEVEL2), nullptr, level2_dialog_proc, 0);
}

void open_about_dialog(HINSTANCE instance) {
  DialogBoxParamA(instance, MAKEINTRESOURCEA(IDD_ABOUT), nullptr, about_dialog_proc, 0);
}

void register_window_class(HINSTANCE instance, const char *name, WNDPROC procedure) {
  const std::wstring wide_name = widen(name); // the system keeps a copy
  WNDCLASSW window_class{};
  window_class.lpfnWndProc = procedure;
  window_class.hInstance = instance;
  window_class.lpszClassName = wide_name.c_str();
  RegisterClassW(&window_class);
}

void show_program_identity(HWND dialog, HINSTANCE instance) {
  show_icon_and_title(dialog, instance, kProgramTitle);
  const HICON icon = LoadIconA(instance, MAKEINTRESOURCEA(IDI_ABOUT));
  SendMessageA(dialog, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
}

void show_icon_and_title(HWND dialog, HINSTANCE instance, const char *title) {
  const HICON icon = LoadIconA(instance, MAKEINTRESOURCEA(IDI_SMALL));
  SendMessageA(dialog, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon));
  SetWindowTextA(dialog, title);
}
