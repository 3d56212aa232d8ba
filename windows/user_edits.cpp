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

#include "platform/win32.h"

#include <cwchar>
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
  if (message == WM_NCDESTROY)
    RemoveWindowSubclass(field, watch_field, kWatchNumber);
  if (!carries_user_input(message))
    return DefSubclassProc(field, message, wparam, lparam);
  const std::wstring before = text_of(field);
  const LRESULT result = DefSubclassProc(field, message, wparam, lparam);
  if (IsWindow(field) && text_of(field) != before)
    SendMessageW(GetParent(field), WM_FIELD_EDITED, static_cast<WPARAM>(GetDlgCtrlID(field)), 0);
  return result;
}

bool has_class(HWND window, const wchar_t *name) {
  wchar_t found[16] = {};
  return window != nullptr && GetClassNameW(window, found, 16) > 0 && _wcsicmp(found, name) == 0;
}

// Dialog fields are made by the dialog manager, each as a child of its
// dialog (class "#32770"), before the dialog's procedure first hears of it.
LRESULT CALLBACK on_window_creation(int code, WPARAM wparam, LPARAM lparam) {
  if (code == HCBT_CREATEWND) {
    const HWND window = reinterpret_cast<HWND>(wparam);
    const auto *creation = reinterpret_cast<const CBT_CREATEWNDW *>(lparam);
    if (has_class(window, L"Edit") && has_class(creation->lpcs->hwndParent, L"#32770"))
      SetWindowSubclass(window, watch_field, kWatchNumber, 0);
  }
  return CallNextHookEx(nullptr, code, wparam, lparam);
}

class FieldWatch {
public:
  FieldWatch()
      : hook_(SetWindowsHookExW(WH_CBT, on_window_creation, nullptr, GetCurrentThreadId())) {}
  ~FieldWatch() {
    if (hook_ != nullptr)
      UnhookWindowsHookEx(hook_);
  }
  FieldWatch(const FieldWatch &) = delete;
  FieldWatch &operator=(const FieldWatch &) = delete;

private:
  HHOOK hook_;
};

const FieldWatch field_watch;

} // namespace
