#include "resources/resource_ids.h"
#include "shell/design_files.h"
#include "shell/design_views.h"
#include "shell/dialog_form.h"
#include "shell/dialog_procedures.h"
#include "shell/lab_sheet_file.h"
#include "shell/main_keys.h"
#include "shell/music_choice.h"
#include "shell/music_resource.h"
#include "shell/nested_dialogs.h"
#include "shell/program_state.h"
#include "shell/recent_designs.h"
#include "shell/result_tooltips.h"
#include "shell/save_file.h"
#include "shell/tool_windows.h"
#include "shell/user_guide.h"
#include "shell/wide_text.h"
#include "shell/window_dpi.h"

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace {
// Kept at the first opening for the nested dialogs; the same for the whole run.
HINSTANCE nested_dialog_instance = nullptr;
// The design file named on the command line, opened once the dialog shows.
const std::string *g_design_to_open = nullptr;
constexpr UINT_PTR kOpenAtStartTimer = 1;
constexpr UINT kShowWait = 50; // milliseconds between looks at whether the dialog shows
// An item of the menu or its key (an accelerator's command code).
constexpr WORD kFromMenuOrKey = 1;

void generate(HWND dialog) {
  DialogForm form(dialog);
  program_session().generate(form);
  design_changed();
}

void verify(HWND dialog) {
  DialogForm form(dialog);
  program_session().verify(form);
  design_changed();
}

// The level-2 calculator works on the maxima of the sheet, so the sheet must
// read whole, outputs included, before it opens.
void open_level2(HWND dialog) {
  DialogForm form(dialog);
  if (program_session().sheet_reads_whole(form)) {
    open_level2_dialog(nested_dialog_instance);
  }
}

void open_about(HWND) { open_about_dialog(nested_dialog_instance); }

// Tool windows of this dialog: they close with it.
void open_parts(HWND dialog) {
  open_tool_window(nested_dialog_instance, dialog, ToolWindow::parts);
}
void open_envelope(HWND dialog) {
  open_tool_window(nested_dialog_instance, dialog, ToolWindow::envelope);
}
void open_schematic(HWND dialog) {
  open_tool_window(nested_dialog_instance, dialog, ToolWindow::schematic);
}
void open_breadboard(HWND dialog) {
  open_tool_window(nested_dialog_instance, dialog, ToolWindow::breadboard);
}

// The dialog has no caption or close box: this is its way to close.
void quit(HWND dialog) { SendMessageA(dialog, WM_CLOSE, 0, 0); }

void switch_music(HWND) { toggle_music(); }

void open_recent(HWND dialog, std::size_t place) {
  const std::vector<std::string> recent = recent_designs();
  if (place < recent.size()) {
    open_design_file(dialog, recent[place]);
  }
}

bool is_recent_item(WORD control) {
  return control >= IDM_RECENT_DESIGN && control < IDM_RECENT_DESIGN + kRecentDesigns;
}

struct Command {
  WORD control;
  void (*action)(HWND dialog);
};

constexpr Command kMainCommands[] = {
    {IDC_GENERATE, generate},
    {IDC_VERIFY, verify},
    {IDC_LEVEL2, open_level2},
    {IDC_PICTURE, open_about},
    {IDC_HEROES, open_about},
    {IDC_QUIT, quit},
    // The context menu's items, "Pièces normalisées…", "Courbe de l'enveloppe…",
    // "Schéma du montage…", "Plan de câblage…" and "Fiche de TP…".
    {IDM_PARTS, open_parts},
    {IDM_ENVELOPE, open_envelope},
    {IDM_SCHEMATIC, open_schematic},
    {IDM_BREADBOARD, open_breadboard},
    {IDM_LAB_SHEET, save_and_open_lab_sheet},
    // Then "Ouvrir un cahier des charges…", "Enregistrer le cahier des
    // charges…" and "Musique", also reached by their keys.
    {IDM_OPEN_DESIGN, ask_and_open_design},
    {IDM_SAVE_DESIGN, ask_and_save_design},
    {IDM_MUSIC, switch_music},
};

// Only a click acts (BN_CLICKED, STN_CLICKED), or a key of the menu's items;
// the fields' notifications and IDOK / IDCANCEL from Enter and Escape fall
// through to nothing.
void on_main_command(HWND dialog, WORD control, WORD code) {
  const bool menu_item = control >= IDM_PARTS && control < IDM_RECENT_DESIGN + kRecentDesigns;
  if (code != 0 && !(code == kFromMenuOrKey && menu_item)) {
    return;
  }
  if (is_recent_item(control)) {
    open_recent(dialog, control - IDM_RECENT_DESIGN);
    return;
  }
  for (const Command &command : kMainCommands) {
    if (command.control == control) {
      command.action(dialog);
      return;
    }
  }
}

// "&1 exemple.adsr555": the file's name, its digit to reach it by keys.
std::wstring recent_item_text(std::size_t place, const std::string &path_utf8) {
  std::wstring text = widen(file_name_of(path_utf8));
  for (std::size_t at = text.find(L'&'); at != std::wstring::npos; at = text.find(L'&', at + 2)) {
    text.insert(at, 1, L'&'); // a "&" of the name is shown, not a key
  }
  return L"&" + std::to_wstring(place + 1) + L" " + text;
}

void append_design_items(HMENU menu) {
  AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
  AppendMenuW(menu, MF_STRING, IDM_OPEN_DESIGN, L"Ouvrir un cahier des charges…\tCtrl+O");
  AppendMenuW(menu, MF_STRING, IDM_SAVE_DESIGN, L"Enregistrer le cahier des charges…\tCtrl+S");
  const std::vector<std::string> recent = recent_designs();
  if (!recent.empty()) {
    AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
  }
  for (std::size_t place = 0; place < recent.size(); ++place) {
    AppendMenuW(menu, MF_STRING, IDM_RECENT_DESIGN + place,
                recent_item_text(place, recent[place]).c_str());
  }
  AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
  AppendMenuW(menu, MF_STRING | (music_on() ? MF_CHECKED : 0), IDM_MUSIC, L"Musique\tM");
}

// The dialog's additions, reached the way such dialogs offer more: a right
// click on its surface, the Menu key or Shift+F10.
void show_context_menu(HWND dialog, LPARAM where) {
  POINT at = {GET_X_LPARAM(where), GET_Y_LPARAM(where)};
  if (where == -1) { // from the keyboard: at the results
    at = POINT{20, 200};
    ClientToScreen(dialog, &at);
  }
  const HMENU menu = CreatePopupMenu();
  AppendMenuW(menu, MF_STRING, IDM_PARTS, L"Pièces normalisées…");
  AppendMenuW(menu, MF_STRING, IDM_ENVELOPE, L"Courbe de l'enveloppe…");
  AppendMenuW(menu, MF_STRING, IDM_SCHEMATIC, L"Schéma du montage…");
  AppendMenuW(menu, MF_STRING, IDM_BREADBOARD, L"Plan de câblage…");
  AppendMenuW(menu, MF_STRING, IDM_LAB_SHEET, L"Fiche de TP…");
  append_design_items(menu);
  const UINT_PTR chosen = UINT_PTR(
      TrackPopupMenu(menu, TPM_RETURNCMD | TPM_RIGHTBUTTON, at.x, at.y, 0, dialog, nullptr));
  DestroyMenu(menu);
  if (chosen) {
    on_main_command(dialog, WORD(chosen), 0);
  }
}
} // namespace

INT_PTR main_dialog_proc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
  case WM_INITDIALOG:
    nested_dialog_instance = GetModuleHandleA(nullptr);
    show_program_identity(dialog, nested_dialog_instance);
    add_result_tooltips(dialog, nested_dialog_instance);
    install_main_keys(dialog);
    DragAcceptFiles(dialog, TRUE);
    g_design_to_open = reinterpret_cast<const std::string *>(lparam);
    if (g_design_to_open && !g_design_to_open->empty()) {
      SetTimer(dialog, kOpenAtStartTimer, 0, nullptr); // once the dialog shows
    }
    finish_started_module(); // the tune plays from the dialog's first moment
    return TRUE;             // the focus goes to the first button, "Générer !!!"
  case WM_TIMER:
    if (wparam == kOpenAtStartTimer) {
      // Windows shows a dialog only once its loop has nothing else to do:
      // the timer may come first, and the design's box would show alone.
      if (!IsWindowVisible(dialog)) {
        SetTimer(dialog, kOpenAtStartTimer, kShowWait, nullptr);
        return TRUE;
      }
      KillTimer(dialog, kOpenAtStartTimer);
      if (g_design_to_open) {
        open_design_file(dialog, *std::exchange(g_design_to_open, nullptr));
      }
    }
    return TRUE;
  case WM_DROPFILES:
    open_dropped_design(dialog, reinterpret_cast<HDROP>(wparam));
    return TRUE;
  case WM_CLOSE:
    remove_main_keys();
    EndDialog(dialog, 1);
    return TRUE;
  case WM_COMMAND:
    on_main_command(dialog, LOWORD(wparam), HIWORD(wparam));
    return TRUE;
  case WM_LBUTTONDOWN:
    // Without a caption, the dialog is moved by dragging its surface.
    SendMessageA(dialog, WM_NCLBUTTONDOWN, HTCAPTION, 0);
    return TRUE;
  case WM_CONTEXTMENU:
    show_context_menu(dialog, lparam);
    return TRUE;
  case WM_HELP:
    open_user_guide(dialog, GuideSection::main);
    return TRUE;
  case WM_NOTIFYFORMAT:
    return answer_notify_format(dialog);
  case WM_NOTIFY:
    return answer_result_tooltip(dialog, lparam) ? TRUE : FALSE;
  case WM_FIELD_EDITED:
    program_session().note_user_edit();
    return TRUE;
  case WM_DPICHANGED:
    follow_dpi(dialog, wparam, lparam);
    return TRUE;
  }
  return FALSE;
}
