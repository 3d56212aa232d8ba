#include "engine/engine.h"
#include "resources/resource_ids.h"
#include "shell/dialog_form.h"
#include "shell/dialog_procedures.h"
#include "shell/nested_dialogs.h"
#include "shell/program_state.h"

namespace {
// Kept at the first opening for the nested dialogs; the same for the whole run.
HINSTANCE nested_dialog_instance = nullptr;

void generate(HWND dialog) {
  DialogForm form(dialog);
  generate_values(program_state(), form);
}

void verify(HWND dialog) {
  DialogForm form(dialog);
  verify_values(program_state(), form);
}

// The level-2 calculator works on the maxima of the sheet, so the sheet must
// read whole, outputs included, before it opens.
void open_level2(HWND dialog) {
  DialogForm form(dialog);
  if (read_design_sheet(program_state(), form, ReadingMode::verification) == 0)
    open_level2_dialog(nested_dialog_instance);
}

void open_about(HWND) { open_about_dialog(nested_dialog_instance); }

// The dialog has no caption or close box: this is its way to close.
void quit(HWND dialog) { SendMessageA(dialog, WM_CLOSE, 0, 0); }

struct Command {
  WORD control;
  void (*action)(HWND dialog);
};

constexpr Command kMainCommands[] = {
    {IDC_GENERATE, generate},  {IDC_VERIFY, verify},     {IDC_LEVEL2, open_level2},
    {IDC_PICTURE, open_about}, {IDC_HEROES, open_about}, {IDC_QUIT, quit},
};

// Only a click acts (BN_CLICKED, STN_CLICKED); the fields' notifications and
// IDOK / IDCANCEL from Enter and Escape fall through to nothing.
void on_main_command(HWND dialog, WORD control, WORD code) {
  if (code != 0)
    return;
  for (const Command &command : kMainCommands)
    if (command.control == control) {
      command.action(dialog);
      return;
    }
}
} // namespace

INT_PTR main_dialog_proc(HWND dialog, UINT message, WPARAM wparam, LPARAM) {
  switch (message) {
  case WM_INITDIALOG:
    nested_dialog_instance = GetModuleHandleA(nullptr);
    return TRUE; // the focus goes to the first button, "Générer !!!"
  case WM_CLOSE:
    EndDialog(dialog, 1);
    return TRUE;
  case WM_COMMAND:
    on_main_command(dialog, LOWORD(wparam), HIWORD(wparam));
    return TRUE;
  case WM_LBUTTONDOWN:
    // Without a caption, the dialog is moved by dragging its surface.
    SendMessageA(dialog, WM_NCLBUTTONDOWN, HTCAPTION, 0);
    return TRUE;
  case WM_FIELD_EDITED:
    // Verification may run again.
    program_state().values_generated = 0;
    return TRUE;
  }
  return FALSE;
}
