/*
 * Answers the text, font and paint messages of widgets that have no handler of their own, moving
 * text between QString and caller-owned wide-character buffers. Lengths count wchar_t units, so
 * window_text can size its buffer from a length reply before asking for the text.
 */
#include "window_messages.h"

#include "gdi.h"
#include "handles.h"

#include <QWidget>

#include <algorithm>
#include <string>

LRESULT copy_text_out(const QString &text, WPARAM size, LPARAM buffer) {
  auto *out = reinterpret_cast<LPWSTR>(buffer);
  if (!out || size == 0) {
    return 0;
  }
  const std::wstring wide = text.toStdWString();
  // One slot is kept for the terminator: with size 5 and an 11-character text, length is min(11,
  // 4) = 4, and 4 is returned without the null.
  const std::size_t length = std::min(wide.size(), std::size_t(size - 1));
  std::copy_n(wide.data(), length, out);
  out[length] = L'\0';
  return LRESULT(length);
}

LRESULT text_length(const QString &text) { return LRESULT(text.toStdWString().size()); }

QString text_in(LPARAM text) {
  const auto *wide = reinterpret_cast<LPCWSTR>(text);
  return wide ? QString::fromWCharArray(wide) : QString();
}

LRESULT default_window_message(QWidget *window, UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
  case WM_GETTEXT:
    return copy_text_out(window->windowTitle(), wparam, lparam);
  case WM_GETTEXTLENGTH:
    return text_length(window->windowTitle());
  case WM_SETTEXT:
    window->setWindowTitle(text_in(lparam));
    return TRUE;
  case WM_SETFONT:
    // A handle with no known font leaves the widget's font as it was.
    if (const QFont *font = font_of(reinterpret_cast<HFONT>(wparam))) {
      window->setFont(*font);
    }
    return 0;
  case WM_PAINT: {
    // Validates the window, as the system's default does.
    const HWND handle = window_handle_for(window);
    PAINTSTRUCT paint{};
    BeginPaint(handle, &paint);
    EndPaint(handle, &paint);
    return 0;
  }
  }
  return 0;
}

QString window_text(HWND window) {
  const LRESULT length = SendMessageW(window, WM_GETTEXTLENGTH, 0, 0);
  if (length <= 0) {
    return {};
  }
  std::wstring text(std::size_t(length) + 1, L'\0');
  // Resizing to the count copied drops the spare terminator slot.
  text.resize(std::size_t(SendMessageW(window, WM_GETTEXT, text.size(), LPARAM(text.data()))));
  return QString::fromStdWString(text);
}
