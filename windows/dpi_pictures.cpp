#include "dpi_pictures.h"

#include "dialog_child_watch.h"

#include <commctrl.h>

namespace {

constexpr UINT_PTR kScaleNumber = 2; // user_edits.cpp's watch is 1
constexpr UINT kUnscaledDpi = 96;
constexpr UINT kDpiChangedAfterParent = 0x02E3; // WM_DPICHANGED_AFTERPARENT

// The window's own scale (per-monitor, Windows 10 1607 and later), else the
// system's.
UINT dpi_of(HWND window) {
  using GetDpiForWindowCall = UINT(WINAPI *)(HWND);
  static const auto get_dpi_for_window = reinterpret_cast<GetDpiForWindowCall>(
      reinterpret_cast<void *>(GetProcAddress(GetModuleHandleW(L"user32.dll"), "GetDpiForWindow")));
  if (get_dpi_for_window)
    if (const UINT dpi = get_dpi_for_window(window))
      return dpi;
  const HDC screen = GetDC(nullptr);
  const int dpi = GetDeviceCaps(screen, LOGPIXELSX);
  ReleaseDC(nullptr, screen);
  return dpi > 0 ? UINT(dpi) : kUnscaledDpi;
}

// Shows the original picture at the window's scale; the control sizes itself
// to it. The control's previous image, if it was a scaled one, goes.
void show_at_scale(HWND picture, HBITMAP original) {
  const HBITMAP scaled = scaled_picture(original, dpi_of(picture));
  if (!scaled)
    return;
  const auto previous = reinterpret_cast<HBITMAP>(
      SendMessageW(picture, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(scaled)));
  if (previous && previous != original)
    DeleteObject(previous);
}

LRESULT CALLBACK scale_picture(HWND picture, UINT message, WPARAM wparam, LPARAM lparam, UINT_PTR,
                               DWORD_PTR held) {
  auto original = reinterpret_cast<HBITMAP>(held);
  switch (message) {
  case WM_CREATE: {
    // The control loads its bitmap as it is made; the original is kept for
    // a later change of scale.
    const LRESULT result = DefSubclassProc(picture, message, wparam, lparam);
    original = reinterpret_cast<HBITMAP>(SendMessageW(picture, STM_GETIMAGE, IMAGE_BITMAP, 0));
    if (result != -1 && original && dpi_of(picture) != kUnscaledDpi) {
      SetWindowSubclass(picture, scale_picture, kScaleNumber,
                        reinterpret_cast<DWORD_PTR>(original));
      show_at_scale(picture, original);
    } else {
      RemoveWindowSubclass(picture, scale_picture, kScaleNumber);
    }
    return result;
  }
  case kDpiChangedAfterParent:
    if (original)
      show_at_scale(picture, original);
    break;
  case WM_NCDESTROY:
    if (original) {
      const auto shown = reinterpret_cast<HBITMAP>(
          SendMessageW(picture, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(original)));
      if (shown && shown != original)
        DeleteObject(shown);
    }
    RemoveWindowSubclass(picture, scale_picture, kScaleNumber);
    break;
  }
  return DefSubclassProc(picture, message, wparam, lparam);
}

// The dialog manager makes each picture as a static control of style
// SS_BITMAP.
void scale_when_a_picture(HWND window, const CREATESTRUCTW &creation) {
  if ((creation.style & SS_TYPEMASK) == SS_BITMAP && has_window_class(window, L"Static"))
    SetWindowSubclass(window, scale_picture, kScaleNumber, 0);
}

const DialogChildWatch<scale_when_a_picture> g_picture_scaling;

} // namespace

HBITMAP scaled_picture(HBITMAP bitmap, UINT dpi) {
  BITMAP size{};
  if (!bitmap || dpi == 0 || !GetObjectW(bitmap, sizeof size, &size))
    return nullptr;
  const int width = MulDiv(size.bmWidth, int(dpi), int(kUnscaledDpi));
  const int height = MulDiv(size.bmHeight, int(dpi), int(kUnscaledDpi));
  BITMAPINFO format{};
  format.bmiHeader.biSize = sizeof format.bmiHeader;
  format.bmiHeader.biWidth = width;
  format.bmiHeader.biHeight = -height;
  format.bmiHeader.biPlanes = 1;
  format.bmiHeader.biBitCount = 32;
  format.bmiHeader.biCompression = BI_RGB;
  void *bits = nullptr;
  const HDC screen = GetDC(nullptr);
  const HDC from = CreateCompatibleDC(screen);
  const HDC to = CreateCompatibleDC(screen);
  HBITMAP scaled = CreateDIBSection(screen, &format, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (from && to && scaled) {
    const HGDIOBJ old_from = SelectObject(from, bitmap);
    const HGDIOBJ old_to = SelectObject(to, scaled);
    // HALFTONE: each pixel the average of those it covers, not a copy of one.
    SetStretchBltMode(to, HALFTONE);
    SetBrushOrgEx(to, 0, 0, nullptr);
    if (!StretchBlt(to, 0, 0, width, height, from, 0, 0, size.bmWidth, size.bmHeight, SRCCOPY)) {
      SelectObject(to, old_to);
      DeleteObject(scaled);
      scaled = nullptr;
    } else {
      SelectObject(to, old_to);
    }
    SelectObject(from, old_from);
  } else if (scaled) {
    DeleteObject(scaled);
    scaled = nullptr;
  }
  DeleteDC(from);
  DeleteDC(to);
  ReleaseDC(nullptr, screen);
  return scaled;
}
