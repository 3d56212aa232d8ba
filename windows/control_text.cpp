// For the tests: the text of a control of an open dialog, as the system's
// wide WM_GETTEXT gives it, printed as UTF-8. What a wide dialog shows keeps
// every character ("Ω", "→", "−"); an ANSI one would have lost them.
//   control_text "DIALOG TITLE" CONTROL   prints the text, exits 0
//                                         (1 when there is no such control)

#include <windows.h>

#include <shellapi.h>

#include <cstdio>
#include <cwchar>
#include <string>

int main() {
  // The title as the wide command line gives it: the ANSI arguments would
  // lose its accents.
  int argc = 0;
  wchar_t **argv = CommandLineToArgvW(GetCommandLineW(), &argc);
  if (!argv || argc != 3) {
    std::fprintf(stderr, "usage: control_text \"DIALOG TITLE\" CONTROL\n");
    return 2;
  }
  const HWND dialog = FindWindowW(L"#32770", argv[1]);
  const HWND control =
      dialog ? GetDlgItem(dialog, static_cast<int>(std::wcstol(argv[2], nullptr, 10))) : nullptr;
  if (!control) {
    std::fprintf(stderr, "control_text: no such control in an open dialog of that title\n");
    return 1;
  }
  const LRESULT length = SendMessageW(control, WM_GETTEXTLENGTH, 0, 0);
  std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
  text.resize(
      static_cast<std::size_t>(SendMessageW(control, WM_GETTEXT, static_cast<WPARAM>(text.size()),
                                            reinterpret_cast<LPARAM>(text.data()))));
  const int bytes = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                        nullptr, 0, nullptr, nullptr);
  std::string utf8(static_cast<std::size_t>(bytes), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), utf8.data(), bytes,
                      nullptr, nullptr);
  std::fwrite(utf8.data(), 1, utf8.size(), stdout);
  return 0;
}
