#include "resources/resource_ids.h"
#include "shell/design_views.h"
#include "shell/dialog_form.h"
#include "shell/dialog_procedures.h"
#include "shell/music_resource.h"
#include "shell/nested_dialogs.h"
#include "shell/program_state.h"
#include "shell/user_guide.h"

namespace {
constexpr const char *kLevel2Title = "Niveau 2 !";

// Shared by every open level-2 dialog; always the program's own module.
HINSTANCE about_dialog_instance = nullptr;

void on_level2_command(HWND dialog, WORD control, WORD code) {
  if (code != 0) {
    return;
  }
  switch (control) {
  case IDC_PICTURE:
    open_about_dialog(about_dialog_instance);
    return;
  case IDC_COMPUTE_PARALLEL: {
    DialogForm form(dialog);
    program_session().compute_parallel_resistors(form);
    design_changed(); // new ratings for the parts and the envelope
    return;
  }
  }
}
} // namespace

INT_PTR level2_dialog_proc(HWND dialog, UINT message, WPARAM wparam, LPARAM) {
  switch (message) {
  case WM_INITDIALOG:
    about_dialog_instance = GetModuleHandleA(nullptr);
    show_icon_and_title(dialog, about_dialog_instance, kLevel2Title);
    play_module_resource(IDR_LEVEL2_TUNE);
    return TRUE;
  case WM_COMMAND:
    on_level2_command(dialog, LOWORD(wparam), HIWORD(wparam));
    return TRUE;
  case WM_HELP:
    open_user_guide(dialog, GuideSection::level2);
    return TRUE;
  case WM_CLOSE:
    // The main tune comes back even while another level-2 dialog is open.
    play_module_resource(IDR_MAIN_TUNE);
    EndDialog(dialog, 1);
    return TRUE;
  }
  return FALSE;
}
