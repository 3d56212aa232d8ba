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
  if (get_dpi_for_window) {
    if (const UINT dpi = get_dpi_for_window(window)) {
      return dpi;
    }
  }
  const HDC screen = GetDC(nullptr);
  const int dpi = GetDeviceCaps(screen, LOGPIXELSX);
  ReleaseDC(nullptr, screen);
  return dpi > 0 ? UINT(dpi) : kUnscaledDpi;
}

// A picture is a bitmap or an icon: how each is grown and let go.
struct ImageKind {
  UINT type; // IMAGE_BITMAP or IMAGE_ICON
  HANDLE (*scaled)(HANDLE original, UINT dpi);
  void (*let_go)(HANDLE image);
};

HANDLE scaled_bitmap(HANDLE original, UINT dpi) {
  return scaled_picture(static_cast<HBITMAP>(original), dpi);
}

HANDLE scaled_icon_image(HANDLE original, UINT dpi) {
  return scaled_icon(static_cast<HICON>(original), dpi);
}

const ImageKind kBitmap = {IMAGE_BITMAP, scaled_bitmap,
                           [](HANDLE image) { DeleteObject(static_cast<HBITMAP>(image)); }};
const ImageKind kIcon = {IMAGE_ICON, scaled_icon_image,
                         [](HANDLE image) { DestroyIcon(static_cast<HICON>(image)); }};

const ImageKind &kind_of(HWND picture) {
  return (GetWindowLongW(picture, GWL_STYLE) & SS_TYPEMASK) == SS_ICON ? kIcon : kBitmap;
}

// Shows the original picture at the window's scale; the control sizes itself
// to it. The control's previous image, if it was a scaled one, goes.
void show_at_scale(HWND picture, HANDLE original) {
  const ImageKind &kind = kind_of(picture);
  const HANDLE scaled = kind.scaled(original, dpi_of(picture));
  if (!scaled) {
    return;
  }
  const auto previous = reinterpret_cast<HANDLE>(
      SendMessageW(picture, STM_SETIMAGE, kind.type, reinterpret_cast<LPARAM>(scaled)));
  if (previous && previous != original) {
    kind.let_go(previous);
  }
}

LRESULT CALLBACK scale_picture(HWND picture, UINT message, WPARAM wparam, LPARAM lparam, UINT_PTR,
                               DWORD_PTR held) {
  auto original = reinterpret_cast<HANDLE>(held);
  switch (message) {
  case WM_CREATE: {
    // The control loads its image as it is made; the original is kept for
    // a later change of scale.
    const LRESULT result = DefSubclassProc(picture, message, wparam, lparam);
    original =
        reinterpret_cast<HANDLE>(SendMessageW(picture, STM_GETIMAGE, kind_of(picture).type, 0));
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
    if (original) {
      show_at_scale(picture, original);
    }
    break;
  case WM_NCDESTROY:
    if (original) {
      const ImageKind &kind = kind_of(picture);
      const auto shown = reinterpret_cast<HANDLE>(
          SendMessageW(picture, STM_SETIMAGE, kind.type, reinterpret_cast<LPARAM>(original)));
      if (shown && shown != original) {
        kind.let_go(shown);
      }
    }
    RemoveWindowSubclass(picture, scale_picture, kScaleNumber);
    break;
  }
  return DefSubclassProc(picture, message, wparam, lparam);
}

// The dialog manager makes each picture as a static control of style
// SS_BITMAP, or SS_ICON for an icon.
void scale_when_a_picture(HWND window, const CREATESTRUCTW &creation) {
  const DWORD type = creation.style & SS_TYPEMASK;
  if ((type == SS_BITMAP || type == SS_ICON) && has_window_class(window, L"Static")) {
    SetWindowSubclass(window, scale_picture, kScaleNumber, 0);
  }
}

const DialogChildWatch<scale_when_a_picture> g_picture_scaling;

} // namespace

HBITMAP scaled_picture(HBITMAP bitmap, UINT dpi) {
  BITMAP size{};
  if (!bitmap || dpi == 0 || !GetObjectW(bitmap, sizeof size, &size)) {
    return nullptr;
  }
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

// An icon is loaded again from its resource at the size the scale asks, from
// the image of the icon file nearest to it, rather than stretched.
HICON scaled_icon(HICON icon, UINT dpi) {
  ICONINFO info{};
  BITMAP size{};
  if (!icon || dpi == 0 || !GetIconInfo(icon, &info)) {
    return nullptr;
  }
  const bool sized = GetObjectW(info.hbmColor ? info.hbmColor : info.hbmMask, sizeof size, &size);
  DeleteObject(info.hbmColor);
  DeleteObject(info.hbmMask);
  if (!sized) {
    return nullptr;
  }
  const int height = info.hbmColor ? size.bmHeight : size.bmHeight / 2; // mask: AND then XOR
  return static_cast<HICON>(
      CopyImage(icon, IMAGE_ICON, MulDiv(size.bmWidth, int(dpi), int(kUnscaledDpi)),
                MulDiv(height, int(dpi), int(kUnscaledDpi)), LR_COPYFROMRESOURCE));
}
