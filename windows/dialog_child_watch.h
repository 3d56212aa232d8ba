#pragma once

// A watch over the controls the dialog manager makes: for as long as it
// lives, `made` hears of each window created as a child of a dialog (class
// "#32770") on the thread that made the watch, before the dialog's procedure
// first hears of it, so that a control can be subclassed from its start.
// Several watches may live together, each a hook of its own.

#include "thread_hook.h"

#include <cwchar>

inline bool has_window_class(HWND window, const wchar_t *name) {
  wchar_t found[16] = {};
  return window != nullptr && GetClassNameW(window, found, 16) > 0 && _wcsicmp(found, name) == 0;
}

template <void (*made)(HWND child, const CREATESTRUCTW &creation)>
LRESULT CALLBACK on_dialog_child_creation(int code, WPARAM wparam, LPARAM lparam) {
  if (code == HCBT_CREATEWND) {
    const auto *creation = reinterpret_cast<const CBT_CREATEWNDW *>(lparam);
    if (has_window_class(creation->lpcs->hwndParent, L"#32770")) {
      made(reinterpret_cast<HWND>(wparam), *creation->lpcs);
    }
  }
  return CallNextHookEx(nullptr, code, wparam, lparam);
}

template <void (*made)(HWND child, const CREATESTRUCTW &creation)>
using DialogChildWatch = ThreadHook<WH_CBT, on_dialog_child_creation<made>>;
