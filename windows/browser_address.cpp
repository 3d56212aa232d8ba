// On Windows the browser is the program the file's type opens with
// (FindExecutableW), given the address as its argument: ShellExecuteW would
// look for a file named with the section.

#include "platform/browser_address.h"

#include <cstdint>
#include <string>

namespace {

bool handed_over(HINSTANCE result) { return reinterpret_cast<std::intptr_t>(result) > 32; }

} // namespace

bool open_in_browser(HWND owner, LPCWSTR address, LPCWSTR file) {
  wchar_t browser[MAX_PATH] = L"";
  if (handed_over(FindExecutableW(file, nullptr, browser))) {
    const std::wstring quoted = L"\"" + std::wstring(address) + L"\"";
    if (handed_over(
            ShellExecuteW(owner, L"open", browser, quoted.c_str(), nullptr, SW_SHOWNORMAL))) {
      return true;
    }
  }
  return handed_over(ShellExecuteW(owner, L"open", file, nullptr, nullptr, SW_SHOWNORMAL));
}
