#include "shell/window_dpi.h"

#include <cmath>
#include <map>
#include <utility>
#include <vector>

namespace {

constexpr UINT kUnscaledDpi = 96;

// A dialog as it was made, kept from its first change of scale.
struct MadeAt {
  HWND dialog = nullptr;
  UINT dpi = kUnscaledDpi;
  HFONT font = nullptr; // the dialog's own, at that scale
  std::vector<std::pair<HWND, RECT>> places;
  UINT shown_dpi = kUnscaledDpi;
  HFONT scaled_font = nullptr; // made for shown_dpi, unless it is the dialog's own
};

std::map<HWND, MadeAt> &changed_dialogs() {
  static std::map<HWND, MadeAt> dialogs;
  return dialogs;
}

UINT system_dpi() {
  const HDC screen = CreateCompatibleDC(nullptr);
  const int dpi = GetDeviceCaps(screen, LOGPIXELSX);
  DeleteDC(screen);
  return dpi > 0 ? UINT(dpi) : kUnscaledDpi;
}

LONG scaled(LONG value, UINT to, UINT from) { return LONG(std::lround(double(value) * to / from)); }

BOOL keep_place(HWND control, LPARAM made) {
  MadeAt &dialog = *reinterpret_cast<MadeAt *>(made);
  // The dialog's own controls: those inside them follow their control.
  if (GetParent(control) == dialog.dialog) {
    dialog.places.emplace_back(control, RECT{});
  }
  return TRUE;
}

MadeAt &made_at(HWND dialog) {
  const auto found = changed_dialogs().find(dialog);
  if (found != changed_dialogs().end()) {
    return found->second;
  }
  const UINT made_dpi = system_dpi();
  MadeAt &made = changed_dialogs()[dialog];
  made.dialog = dialog;
  made.dpi = made.shown_dpi = made_dpi;
  made.font = reinterpret_cast<HFONT>(SendMessageW(dialog, WM_GETFONT, 0, 0));
  EnumChildWindows(dialog, keep_place, reinterpret_cast<LPARAM>(&made));
  for (auto &[control, rect] : made.places) {
    rect = client_place(dialog, control);
    // A drop-down list is sized with its list dropped, not its box alone.
    // (What the message returns tells nothing: Wine's gives 0 either way.)
    RECT dropped{};
    SendMessageW(control, CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&dropped));
    if (dropped.bottom - dropped.top > rect.bottom - rect.top) {
      rect.bottom = rect.top + (dropped.bottom - dropped.top);
    }
  }
  return made;
}

// The dialog's font at the scale: its own at the scale it was made at, else
// one made for it, kept as the scaled font.
HFONT font_at(MadeAt &made, UINT dpi) {
  made.scaled_font = nullptr;
  LOGFONTW font{};
  if (dpi == made.dpi || !made.font || !GetObjectW(made.font, sizeof font, &font)) {
    return made.font;
  }
  // The template gives the size in points: made again from them, as the
  // system makes a dialog's font at a scale (8 points: 11 pixels at 96 dpi,
  // 16 at 144, not 11 × 1.5).
  const LONG points = scaled(-font.lfHeight, 72, made.dpi);
  font.lfHeight = -scaled(points, dpi, 72);
  made.scaled_font = CreateFontIndirectW(&font);
  return made.scaled_font ? made.scaled_font : made.font;
}

} // namespace

RECT client_place(HWND dialog, HWND control) {
  RECT rect{};
  GetWindowRect(control, &rect);
  POINT top_left{rect.left, rect.top};
  POINT bottom_right{rect.right, rect.bottom};
  ScreenToClient(dialog, &top_left);
  ScreenToClient(dialog, &bottom_right);
  return RECT{top_left.x, top_left.y, bottom_right.x, bottom_right.y};
}

UINT window_dpi(HWND window) {
  const auto found = changed_dialogs().find(GetAncestor(window, GA_ROOT));
  return found != changed_dialogs().end() ? found->second.shown_dpi : system_dpi();
}

double window_scale(HWND window) { return window_dpi(window) / double(kUnscaledDpi); }

void follow_dpi(HWND dialog, WPARAM wparam, LPARAM lparam) {
  const UINT dpi = LOWORD(wparam);
  if (dpi == 0) {
    return;
  }
  MadeAt &made = made_at(dialog);
  made.shown_dpi = dpi;
  // Let go once no control draws with it any more.
  const HFONT previous = made.scaled_font;
  const HFONT font = font_at(made, dpi);
  for (const auto &[control, rect] : made.places) {
    const LONG left = scaled(rect.left, dpi, made.dpi), top = scaled(rect.top, dpi, made.dpi);
    SetWindowPos(control, nullptr, left, top, scaled(rect.right, dpi, made.dpi) - left,
                 scaled(rect.bottom, dpi, made.dpi) - top, SWP_NOZORDER | SWP_NOACTIVATE);
    if (font) {
      SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
    }
  }
  if (const auto *suggested = reinterpret_cast<const RECT *>(lparam)) {
    SetWindowPos(dialog, nullptr, suggested->left, suggested->top,
                 suggested->right - suggested->left, suggested->bottom - suggested->top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
  }
  InvalidateRect(dialog, nullptr, TRUE);
  if (previous) {
    DeleteObject(previous);
  }
}

void forget_dpi(HWND dialog) {
  const auto found = changed_dialogs().find(dialog);
  if (found == changed_dialogs().end()) {
    return;
  }
  if (found->second.scaled_font) {
    DeleteObject(found->second.scaled_font);
  }
  changed_dialogs().erase(found);
}
