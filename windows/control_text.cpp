// For the tests: the text of a control of an open dialog, as the system's
// wide WM_GETTEXT gives it, or a cell of a list view, as its LVM_GETITEMTEXTW
// gives it, printed as UTF-8. What a wide dialog shows keeps every character
// ("Ω", "→", "−"); an ANSI one would have lost them.
//   control_text "DIALOG TITLE" CONTROL   prints the text, exits 0
//                                         (1 when there is no such control)
//   control_text "DIALOG TITLE" CONTROL ROW COLUMN   prints the cell

#include <windows.h>

#include <commctrl.h>
#include <shellapi.h>

#include <algorithm>
#include <cstdio>
#include <cwchar>
#include <string>

namespace {

std::wstring window_text(HWND control) {
  const LRESULT length = SendMessageW(control, WM_GETTEXTLENGTH, 0, 0);
  std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
  text.resize(
      static_cast<std::size_t>(SendMessageW(control, WM_GETTEXT, static_cast<WPARAM>(text.size()),
                                            reinterpret_cast<LPARAM>(text.data()))));
  return text;
}

// The list view is the program's, in its own process: the structure and the
// buffer it writes the cell into must be in that process's memory.
std::wstring cell_text(HWND list, int row, int column) {
  constexpr int kRoom = 512;
  DWORD process_id = 0;
  GetWindowThreadProcessId(list, &process_id);
  const HANDLE process =
      OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, process_id);
  if (!process) {
    return {};
  }
  const std::size_t bytes = sizeof(LVITEMW) + kRoom * sizeof(wchar_t);
  auto *remote = static_cast<char *>(
      VirtualAllocEx(process, nullptr, bytes, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE));
  std::wstring text;
  if (remote) {
    LVITEMW item{};
    item.iSubItem = column;
    item.cchTextMax = kRoom;
    item.pszText = reinterpret_cast<LPWSTR>(remote + sizeof(LVITEMW));
    WriteProcessMemory(process, remote, &item, sizeof item, nullptr);
    const LRESULT length = SendMessageW(list, LVM_GETITEMTEXTW, static_cast<WPARAM>(row),
                                        reinterpret_cast<LPARAM>(remote));
    text.resize(static_cast<std::size_t>(std::max<LRESULT>(0, std::min<LRESULT>(length, kRoom))));
    ReadProcessMemory(process, remote + sizeof(LVITEMW), text.data(), text.size() * sizeof(wchar_t),
                      nullptr);
    VirtualFreeEx(process, remote, 0, MEM_RELEASE);
  }
  CloseHandle(process);
  return text;
}

} // namespace

int main() {
  // The title as the wide command line gives it: the ANSI arguments would
  // lose its accents.
  int argc = 0;
  wchar_t **argv = CommandLineToArgvW(GetCommandLineW(), &argc);
  if (!argv || (argc != 3 && argc != 5)) {
    std::fprintf(stderr, "usage: control_text \"DIALOG TITLE\" CONTROL [ROW COLUMN]\n");
    return 2;
  }
  const HWND dialog = FindWindowW(L"#32770", argv[1]);
  const HWND control =
      dialog ? GetDlgItem(dialog, static_cast<int>(std::wcstol(argv[2], nullptr, 10))) : nullptr;
  if (!control) {
    std::fprintf(stderr, "control_text: no such control in an open dialog of that title\n");
    return 1;
  }
  const std::wstring text =
      argc == 5 ? cell_text(control, static_cast<int>(std::wcstol(argv[3], nullptr, 10)),
                            static_cast<int>(std::wcstol(argv[4], nullptr, 10)))
                : window_text(control);
  const int bytes = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                        nullptr, 0, nullptr, nullptr);
  std::string utf8(static_cast<std::size_t>(bytes), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), utf8.data(), bytes,
                      nullptr, nullptr);
  std::fwrite(utf8.data(), 1, utf8.size(), stdout);
  return 0;
}
