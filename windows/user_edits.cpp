// Our dialogs tell their procedure of every edit the user makes to one of
// their fields: WM_FIELD_EDITED (message 1024), with the field's number,
// after the field's own EN_UPDATE and EN_CHANGE. A Windows edit control sends
// EN_CHANGE for a program's SetDlgItemText as well, so the fields are watched
// instead: when a message that carries the user's input (typing, a paste, a
// cut, an undo, the field's context menu) leaves a field's text changed, its
// dialog hears of it.
//
// The watch starts before main() and covers every dialog of the program's
// thread, as the dialogs' own code does on Linux.

#include "dialog_child_watch.h"

#include <string>

namespace {

constexpr UINT_PTR kWatchNumber = 1;

bool carries_user_input(UINT message) {
  switch (message) {
  case WM_CHAR:
  case WM_KEYDOWN:
  case WM_IME_CHAR:
  case WM_IME_COMPOSITION:
  case WM_PASTE:
  case WM_CUT:
  case WM_CLEAR:
  case WM_UNDO:
  case EM_UNDO:
  case WM_CONTEXTMENU: // the menu's Cut, Paste, Delete and Undo run inside it
    return true;
  }
  return false;
}

std::wstring text_of(HWND field) {
  std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(field)) + 1, L'\0');
  text.resize(
      static_cast<std::size_t>(GetWindowTextW(field, text.data(), static_cast<int>(text.size()))));
  return text;
}

LRESULT CALLBACK watch_field(HWND field, UINT message, WPARAM wparam, LPARAM lparam, UINT_PTR,
                             DWORD_PTR) {
  if (message == WM_NCDESTROY) {
    RemoveWindowSubclass(field, watch_field, kWatchNumber);
  }
  if (!carries_user_input(message)) {
    return DefSubclassProc(field, message, wparam, lparam);
  }
  const std::wstring before = text_of(field);
  const LRESULT result = DefSubclassProc(field, message, wparam, lparam);
  if (IsWindow(field) && text_of(field) != before) {
    SendMessageW(GetParent(field), WM_FIELD_EDITED, static_cast<WPARAM>(GetDlgCtrlID(field)), 0);
  }
  return result;
}

// The dialog's fields are its edit controls.
void watch_when_a_field(HWND window, const CREATESTRUCTW &) {
  if (has_window_class(window, L"Edit")) {
    SetWindowSubclass(window, watch_field, kWatchNumber, 0);
  }
}

const DialogChildWatch<watch_when_a_field> field_watch;

} // namespace
