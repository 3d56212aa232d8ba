// Every control answers its own messages, as the system's do: its text
// (WM_GETTEXT, WM_GETTEXTLENGTH, WM_SETTEXT) and the messages of its class;
// what its class leaves alone goes to the default handling every window
// shares. Whoever asks (SendMessage, GetDlgItemText, the dialog manager)
// needs no idea of the control's class. The fixture is the envelope dialog's
// real template, with the two window classes it names registered here: the
// plot's answers for its own text, the keyboard's leaves everything to
// DefWindowProcW.

#include "tests/platform/dialog_fixture.h"

#include "platform/win32_ui.h"

#include <QApplication>
#include <QLineEdit>

#include <algorithm>
#include <string>

namespace {

// The plot's class keeps its text itself and never stores what it is given.
constexpr const wchar_t *kPlotText = L"une courbe \u00e0 \u00e9couter";

LRESULT CALLBACK plot_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  const std::wstring text = kPlotText;
  switch (message) {
  case WM_GETTEXTLENGTH:
    return LRESULT(text.size());
  case WM_GETTEXT: {
    auto *buffer = reinterpret_cast<wchar_t *>(lparam);
    const std::size_t length = std::min(text.size(), std::size_t(wparam) - 1);
    text.copy(buffer, length);
    buffer[length] = L'\0';
    return LRESULT(length);
  }
  case WM_SETTEXT:
    return FALSE;
  }
  return DefWindowProcW(window, message, wparam, lparam);
}

LRESULT CALLBACK keyboard_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  return DefWindowProcW(window, message, wparam, lparam);
}

void register_envelope_classes() {
  struct Class {
    const wchar_t *name;
    WNDPROC procedure;
  };
  static const bool registered = [] {
    for (const Class &own : {Class{L"" ENVELOPE_PLOT_CLASS, plot_procedure},
                             Class{L"" ENVELOPE_KEYBOARD_CLASS, keyboard_procedure}}) {
      WNDCLASSW window_class{};
      window_class.lpfnWndProc = own.procedure;
      window_class.lpszClassName = own.name;
      RegisterClassW(&window_class);
    }
    return true;
  }();
  (void)registered;
}

std::wstring text_of(HWND control) {
  wchar_t buffer[64];
  const LRESULT length = SendMessageW(control, WM_GETTEXT, std::size(buffer), LPARAM(buffer));
  return std::wstring(buffer, std::size_t(length));
}

class ControlMessages : public DialogTest {
protected:
  void SetUp() override { register_envelope_classes(); }
};

TEST_F(ControlMessages, EachControlAnswersItsTextAndItsClassMessagesAndLeavesTheRestToTheDefault) {
  // One message to one control; then its answer, and the text the control
  // gives when asked next.
  struct Case {
    const char *what;
    int control;
    UINT message;
    WPARAM wparam;
    LPARAM lparam;
    LRESULT expected;
    const wchar_t *text_after; // nullptr: not asked
  };
  const auto str = [](const wchar_t *text) { return reinterpret_cast<LPARAM>(text); };
  constexpr UINT kUnknown = WM_USER + 77;
  const Case cases[] = {
      {"field: the template's text", IDC_ENVELOPE_PITCH, WM_GETTEXTLENGTH, 0, 0, 2, L"A3"},
      {"field: set", IDC_ENVELOPE_PITCH, WM_SETTEXT, 0, str(L"C\u00e9"), TRUE, L"C\u00e9"},
      {"field: keeps a selection", IDC_ENVELOPE_PITCH, WM_GETDLGCODE, 0, 0,
       DLGC_HASSETSEL | DLGC_WANTCHARS, L"C\u00e9"},
      {"field: unknown message", IDC_ENVELOPE_PITCH, kUnknown, 1, 1, 0, L"C\u00e9"},
      {"static text: the template's", IDC_ENVELOPE_TRAVEL_TEXT, WM_GETTEXTLENGTH, 0, 0, 4, L"50 %"},
      {"static text: set", IDC_ENVELOPE_TRAVEL_TEXT, WM_SETTEXT, 0, str(L"75 %"), TRUE, L"75 %"},
      {"button: set", IDC_ENVELOPE_SAVE, WM_SETTEXT, 0, str(L"Garder"), TRUE, L"Garder"},
      {"button: no selection to keep", IDC_ENVELOPE_SAVE, WM_GETDLGCODE, 0, 0, 0, L"Garder"},
      {"list: a string", IDC_ENVELOPE_WAVE, CB_ADDSTRING, 0, str(L"Carr\u00e9e"), 0, nullptr},
      {"list: chosen, its text", IDC_ENVELOPE_WAVE, CB_SETCURSEL, 0, 0, 0, L"Carr\u00e9e"},
      {"list: counted", IDC_ENVELOPE_WAVE, CB_GETCOUNT, 0, 0, 1, L"Carr\u00e9e"},
      {"slider: moved", IDC_ENVELOPE_TRAVEL, TBM_SETPOS, TRUE, 30, 0, L""},
      {"slider: told its place", IDC_ENVELOPE_TRAVEL, TBM_GETPOS, 0, 0, 30, L""},
      {"slider: its window's text, by default", IDC_ENVELOPE_TRAVEL, WM_SETTEXT, 0, str(L"course"),
       TRUE, L"course"},
      {"slider: unknown message", IDC_ENVELOPE_TRAVEL, kUnknown, 1, 1, 0, L"course"},
      {"own class: answers its text itself", IDC_ENVELOPE_PLOT, WM_GETTEXTLENGTH, 0, 0,
       LRESULT(std::wstring(kPlotText).size()), kPlotText},
      {"own class: refuses a text", IDC_ENVELOPE_PLOT, WM_SETTEXT, 0, str(L"autre"), FALSE,
       kPlotText},
      {"own class, left to DefWindowProcW: set", IDC_ENVELOPE_KEYBOARD, WM_SETTEXT, 0,
       str(L"clavier"), TRUE, L"clavier"},
      {"own class, left to DefWindowProcW: unknown", IDC_ENVELOPE_KEYBOARD, kUnknown, 1, 1, 0,
       L"clavier"},
  };
  with_dialog(IDD_ENVELOPE, [&](HWND dialog) {
    for (const Case &c : cases) {
      const HWND control = GetDlgItem(dialog, c.control);
      ASSERT_NE(control, nullptr) << c.what;
      EXPECT_EQ(SendMessageW(control, c.message, c.wparam, c.lparam), c.expected) << c.what;
      if (c.text_after) {
        EXPECT_EQ(text_of(control), c.text_after) << c.what;
      }
    }
  });
}

TEST_F(ControlMessages, DialogItemTextCallsGoThroughTheControlsOwnAnswers) {
  with_dialog(IDD_ENVELOPE, [](HWND dialog) {
    // A class's own answer, in Windows-1252 and cut to the caller's buffer.
    char narrow[64];
    EXPECT_EQ(GetDlgItemTextA(dialog, IDC_ENVELOPE_PLOT, narrow, 64), 20u);
    EXPECT_STREQ(narrow, "une courbe \xE0 \xE9"
                         "couter");
    EXPECT_EQ(GetDlgItemTextA(dialog, IDC_ENVELOPE_PLOT, narrow, 8), 7u);
    EXPECT_STREQ(narrow, "une cou");
    wchar_t wide[64];
    EXPECT_EQ(GetDlgItemTextW(dialog, IDC_ENVELOPE_PLOT, wide, 5), 4u);
    EXPECT_EQ(std::wstring(wide), L"une ");
    // A class that refuses a text fails SetDlgItemText, as the system does.
    EXPECT_FALSE(SetDlgItemTextA(dialog, IDC_ENVELOPE_PLOT, "x"));
    EXPECT_TRUE(SetDlgItemTextA(dialog, IDC_ENVELOPE_KEYBOARD, "\xE9t\xE9"));
    EXPECT_EQ(GetDlgItemTextW(dialog, IDC_ENVELOPE_KEYBOARD, wide, 64), 3u);
    EXPECT_EQ(std::wstring(wide), L"\u00e9t\u00e9");
    // The narrow messages cross the code page on their way to the control.
    const HWND pitch = GetDlgItem(dialog, IDC_ENVELOPE_PITCH);
    EXPECT_EQ(SendMessageA(pitch, WM_SETTEXT, 0, LPARAM("D\xE9")), TRUE);
    EXPECT_EQ(SendMessageA(pitch, WM_GETTEXTLENGTH, 0, 0), 2);
    EXPECT_EQ(SendMessageA(pitch, WM_GETTEXT, 64, LPARAM(narrow)), 2);
    EXPECT_STREQ(narrow, "D\xE9");
  });
}

TEST_F(ControlMessages, TheFirstTabStopGetsTheFocusWithItsWholeTextChosenWhenItKeepsASelection) {
  // The gate's field is the envelope dialog's first tab stop; the procedure
  // writes it while initialising, and the dialog manager then chooses its
  // text because the field says it keeps a selection.
  recorder.react = [](HWND dialog, UINT message, WPARAM, LPARAM) -> INT_PTR {
    if (message == WM_INITDIALOG) {
      SetDlgItemTextA(dialog, IDC_GATE, "1.5");
    }
    return 0;
  };
  with_dialog(IDD_ENVELOPE, [](HWND dialog) {
    EXPECT_EQ(pt::focused_control(dialog), IDC_GATE);
    const auto *field = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->selectedText().toStdString(), "1.5");
    // The selection moves as EM_SETSEL says; the caret goes to its end.
    SendDlgItemMessageW(dialog, IDC_GATE, EM_SETSEL, 1, 3);
    EXPECT_EQ(field->selectedText().toStdString(), ".5");
    SendDlgItemMessageW(dialog, IDC_GATE, EM_SETSEL, WPARAM(-1), 0);
    EXPECT_FALSE(field->hasSelectedText());
  });
}

// A window the program paints says what it shows through its window text, as
// its class answers WM_GETTEXT: a screen reader reads it as the window's
// description, and one the user cannot reach is a picture.
TEST_F(ControlMessages, APaintedWindowIsDescribedByItsWindowText) {
  with_dialog(IDD_ENVELOPE, [](HWND dialog) {
    EXPECT_TRUE(pt::accessible_is_graphic(dialog, IDC_ENVELOPE_PLOT));
    EXPECT_EQ(QString::fromStdString(pt::accessible_description(dialog, IDC_ENVELOPE_PLOT)),
              QString::fromWCharArray(kPlotText));
    EXPECT_FALSE(pt::accessible_is_graphic(dialog, IDC_ENVELOPE_KEYBOARD)); // it takes keys
  });
}

} // namespace
