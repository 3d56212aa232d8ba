#include "shell/main_keys.h"

#include "resources/resource_ids.h"

#include <iterator>

namespace {

constexpr WORD kKeyO = 'O';
constexpr WORD kKeyS = 'S';
constexpr WORD kKeyM = 'M';

ACCEL kAnywhere[] = {
    {FVIRTKEY | FCONTROL, kKeyO, IDM_OPEN_DESIGN},
    {FVIRTKEY | FCONTROL, kKeyS, IDM_SAVE_DESIGN},
};
ACCEL kOutsideFields[] = {
    {FVIRTKEY, kKeyM, IDM_MUSIC},
};

HWND g_dialog = nullptr;
HHOOK g_filter = nullptr;
HACCEL g_anywhere = nullptr;
HACCEL g_outside_fields = nullptr;

bool typing_into(HWND control) {
  return SendMessageW(control, WM_GETDLGCODE, 0, 0) & DLGC_WANTCHARS;
}

LRESULT CALLBACK translate_main_keys(int code, WPARAM wparam, LPARAM lparam) {
  if (code == MSGF_DIALOGBOX) {
    MSG *message = reinterpret_cast<MSG *>(lparam);
    if (g_dialog && message->hwnd && GetAncestor(message->hwnd, GA_ROOT) == g_dialog &&
        (TranslateAcceleratorW(g_dialog, g_anywhere, message) ||
         (!typing_into(message->hwnd) &&
          TranslateAcceleratorW(g_dialog, g_outside_fields, message)))) {
      return TRUE; // handled: the loop leaves it
    }
  }
  return CallNextHookEx(g_filter, code, wparam, lparam);
}

} // namespace

void install_main_keys(HWND main_dialog) {
  remove_main_keys();
  g_dialog = main_dialog;
  g_anywhere = CreateAcceleratorTableW(kAnywhere, int(std::size(kAnywhere)));
  g_outside_fields = CreateAcceleratorTableW(kOutsideFields, int(std::size(kOutsideFields)));
  g_filter = SetWindowsHookExW(WH_MSGFILTER, translate_main_keys, nullptr, GetCurrentThreadId());
}

void remove_main_keys() {
  if (g_filter) {
    UnhookWindowsHookEx(g_filter);
  }
  if (g_anywhere) {
    DestroyAcceleratorTable(g_anywhere);
  }
  if (g_outside_fields) {
    DestroyAcceleratorTable(g_outside_fields);
  }
  g_filter = nullptr;
  g_anywhere = g_outside_fields = nullptr;
  g_dialog = nullptr;
}
