// Here the desktop's handler takes an address whole (ShellExecuteW), section
// included.

#include "platform/browser_address.h"

#include <cstdint>

namespace {

bool handed_over(HINSTANCE result) { return reinterpret_cast<std::intptr_t>(result) > 32; }

} // namespace

bool open_in_browser(HWND owner, LPCWSTR address, LPCWSTR file) {
  return handed_over(ShellExecuteW(owner, L"open", address, nullptr, nullptr, SW_SHOWNORMAL)) ||
         handed_over(ShellExecuteW(owner, L"open", file, nullptr, nullptr, SW_SHOWNORMAL));
}
