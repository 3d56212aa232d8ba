// The tool windows (standard parts, envelope, schematic) are modeless
// dialogs: no loop of their own gives them the dialog keys (Tab, Escape,
// Enter, the arrows). The loop that runs while they are open is a dialog's
// or a message box's, which lets a message filter see each message first
// (MSGF_DIALOGBOX): a message for one of our modeless dialogs goes through
// IsDialogMessageW there, as a program's own message loop would send it.
//
// Those dialogs are the program's only ones made with the wide calls and an
// owner; the specified dialogs are ANSI, and their loops serve them.
//
// The filter is set before main() and covers the program's thread.

#include "thread_hook.h"

#include <cwchar>

namespace {

bool is_modeless_tool_window(HWND window) {
  wchar_t name[16] = {};
  return window != nullptr && GetClassNameW(window, name, 16) > 0 &&
         std::wcscmp(name, L"#32770") == 0 && IsWindowUnicode(window) &&
         GetWindow(window, GW_OWNER) != nullptr;
}

LRESULT CALLBACK give_dialog_keys(int code, WPARAM wparam, LPARAM lparam) {
  if (code == MSGF_DIALOGBOX) {
    MSG *message = reinterpret_cast<MSG *>(lparam);
    const HWND dialog = message->hwnd ? GetAncestor(message->hwnd, GA_ROOT) : nullptr;
    if (is_modeless_tool_window(dialog) && IsDialogMessageW(dialog, message)) {
      return TRUE; // handled: the loop leaves it
    }
  }
  return CallNextHookEx(nullptr, code, wparam, lparam);
}

const ThreadHook<WH_MSGFILTER, give_dialog_keys> dialog_keys;

} // namespace
