#pragma once

// How the layer's windows answer messages, as the system's do: each control
// handles the messages of its class (its text among them) and leaves the rest
// to the default handling that every window shares (DefWindowProc). Whoever
// talks to a control, the dialog manager included, sends it messages and
// never needs to know its class.

#include "win32_ui.h"

#include <QString>

class QWidget;

// Answers messages sent to its handle (SendMessageW).
class WindowMessages {
public:
  virtual ~WindowMessages() = default;
  virtual LRESULT window_message(UINT message, WPARAM wparam, LPARAM lparam) = 0;
};

// What every window does with a message its class leaves alone: its text is
// its title (WM_GETTEXT, WM_GETTEXTLENGTH, WM_SETTEXT), WM_SETFONT sets its
// font, WM_PAINT validates it; anything else answers 0.
LRESULT default_window_message(QWidget *window, UINT message, WPARAM wparam, LPARAM lparam);

// The answers of a window whose text is `text`, to WM_GETTEXT (a buffer of
// `size` wide characters at `buffer`) and to WM_GETTEXTLENGTH.
LRESULT copy_text_out(const QString &text, WPARAM size, LPARAM buffer);
LRESULT text_length(const QString &text);
// The string that WM_SETTEXT carries.
QString text_in(LPARAM text);

// A window's whole text, asked of the window itself.
QString window_text(HWND window);
