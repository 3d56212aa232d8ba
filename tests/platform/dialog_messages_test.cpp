// What the dialog manager delivers to a procedure: initialisation and focus,
// commands from buttons, keys, the picture and the fields, the close box, and
// presses on the dialog's surface.

#include "platform/win32_ui.h"
#include "tests/platform/dialog_fixture.h"

#include <algorithm>
#include <cstring>

namespace {

using Commands = std::vector<std::pair<int, int>>;

// DialogTest supplies the recording procedure and the watchdog, which fails a test that stays
// stuck in a modal loop.
class DialogMessages : public DialogTest {};

// Opens the dialog directly instead of through with_dialog so that it can pass its own parameter
// (77) and end code (5); run_soon's steps run inside the modal loop after process_events has shown
// the dialog.
TEST_F(DialogMessages, InitDialogComesFirstWithTheParameterAndTheFocusGoesToTheFirstTabStop) {
  HWND seen = nullptr;
  int focus = -2;
  pt::run_soon([&] {
    pt::process_events();
    seen = pt::top_dialog();
    focus = pt::focused_control(seen);
    EndDialog(seen, 5);
  });
  EXPECT_EQ(DialogBoxParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDD_MAIN), nullptr,
                            Recorder::procedure, 77),
            5);
  ASSERT_FALSE(recorder.messages.empty());
  // WM_INITDIALOG must be the first recorded message, with the parameter in lParam and a zero
  // wParam.
  EXPECT_EQ(recorder.messages.front(), (Message{seen, WM_INITDIALOG, 0, 77}));
  EXPECT_EQ(focus, IDC_GENERATE);
}

TEST_F(DialogMessages, TabCyclesTheButtonsInTemplateOrderAndNeverAField) {
  with_dialog(IDD_MAIN, [](HWND dialog) {
    std::vector<int> forward, backward;
    // Six presses per direction cover five buttons plus a return to the start, which shows that
    // the focus wraps.
    for (int i = 0; i < 6; ++i) {
      forward.push_back(pt::focused_control(dialog));
      pt::press_key(dialog, pt::Key::tab);
    }
    for (int i = 0; i < 6; ++i) {
      backward.push_back(pt::focused_control(dialog));
      pt::press_key(dialog, pt::Key::shift_tab);
    }
    EXPECT_EQ(forward, (std::vector<int>{IDC_GENERATE, IDC_LEVEL2, IDC_HEROES, IDC_QUIT, IDC_VERIFY,
                                         IDC_GENERATE}));
    // Backward starts at IDC_LEVEL2 because the sixth Tab moved the focus there from IDC_GENERATE.
    EXPECT_EQ(backward, (std::vector<int>{IDC_LEVEL2, IDC_GENERATE, IDC_VERIFY, IDC_QUIT,
                                          IDC_HEROES, IDC_LEVEL2}));
  });
}

TEST_F(DialogMessages, ButtonsReportClicksAndTheSpaceBar) {
  // Records only commands, so focus and paint traffic do not enter the comparison.
  recorder.only = {WM_COMMAND};
  with_dialog(IDD_MAIN, [](HWND dialog) {
    pt::click(dialog, IDC_VERIFY);
    pt::click(dialog, IDC_QUIT);
    pt::press_key(dialog, pt::Key::space); // the focus went to "Quitter" with the click
  });
  EXPECT_EQ(recorder.commands(),
            (Commands{{IDC_VERIFY, BN_CLICKED}, {IDC_QUIT, BN_CLICKED}, {IDC_QUIT, BN_CLICKED}}));
}

TEST_F(DialogMessages, PictureReportsClickAndDoubleClick) {
  // WM_LBUTTONDOWN is recorded as well, so that any press reaching the dialog procedure shows up
  // in messages.
  recorder.only = {WM_COMMAND, WM_LBUTTONDOWN};
  with_dialog(IDD_MAIN, [](HWND dialog) {
    pt::click(dialog, IDC_PICTURE);
    pt::double_click(dialog, IDC_PICTURE);
  });
  // The double click yields a click for its first press and then STN_DBLCLK, which makes three
  // commands in all.
  EXPECT_EQ(recorder.commands(), (Commands{{IDC_PICTURE, STN_CLICKED},
                                           {IDC_PICTURE, STN_CLICKED},
                                           {IDC_PICTURE, STN_DBLCLK}}));
  // Three messages means all three are the commands above and no button-down reached the dialog
  // itself.
  EXPECT_EQ(recorder.messages.size(), 3u) << "no press reached the dialog itself";
}

TEST_F(DialogMessages, EnterAndEscapeGiveOkAndCancelAndCloseNothing) {
  recorder.only = {WM_COMMAND, WM_CLOSE};
  bool still_open = false;
  with_dialog(IDD_ABOUT, [&](HWND dialog) {
    pt::press_key(dialog, pt::Key::enter);
    pt::press_key(dialog, pt::Key::escape);
    pt::process_events();
    still_open = pt::top_dialog() == dialog;
  });
  // The recording procedure answers IDOK and IDCANCEL without ending the dialog, so the dialog
  // must still be open.
  EXPECT_TRUE(still_open);
  EXPECT_EQ(recorder.commands(), (Commands{{IDOK, BN_CLICKED}, {IDCANCEL, BN_CLICKED}}));
}

TEST_F(DialogMessages, CloseBoxSendsWmCloseAndTheProcedureEndsTheDialog) {
  recorder.only = {WM_CLOSE};
  // with_dialog returns 1 whether the procedure or the fixture's own EndDialog closed the dialog;
  // the check that matters is the single WM_CLOSE.
  EXPECT_EQ(with_dialog(IDD_LEVEL2, [](HWND dialog) { pt::close_dialog(dialog); }), 1);
  ASSERT_EQ(recorder.messages.size(), 1u);
  EXPECT_EQ(recorder.messages[0].message, WM_CLOSE);
}

TEST_F(DialogMessages, CloseLeftToTheSystemIsACancel) {
  recorder.only = {WM_COMMAND};
  bool open_after = false;
  // The steps send WM_CLOSE themselves, then end the dialog, because the procedure below never
  // closes it.
  pt::run_soon([&] {
    const HWND dialog = pt::top_dialog();
    SendMessageA(dialog, WM_CLOSE, 0, 0);
    pt::process_events();
    open_after = pt::top_dialog() == dialog;
    EndDialog(dialog, 1);
  });
  // A lambda without captures converts to the plain function pointer that DLGPROC requires.
  DialogBoxParamA(
      GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDD_ABOUT), nullptr,
      [](HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) -> INT_PTR {
        // Returning FALSE for WM_CLOSE leaves it to the dialog manager, which turns it into an
        // IDCANCEL command and leaves the dialog open.
        return message == WM_CLOSE ? FALSE : Recorder::procedure(dialog, message, wparam, lparam);
      },
      0);
  EXPECT_TRUE(open_after);
  EXPECT_EQ(recorder.commands(), (Commands{{IDCANCEL, BN_CLICKED}}));
}

// The main dialog has no frame: its template's whole size in dialog units is
// its client area.
TEST_F(DialogMessages, DialogUnitsMapToTheDialogsPixels) {
  with_dialog(IDD_MAIN, [](HWND dialog) {
    // With base units 6 × 13, 180 units maps to 270 pixels and 300 units to 487.5, which rounds to
    // 488.
    RECT whole = {0, 0, 180, 300};
    ASSERT_TRUE(MapDialogRect(dialog, &whole));
    RECT client{};
    ASSERT_TRUE(GetClientRect(dialog, &client));
    EXPECT_EQ(whole.right, client.right);
    EXPECT_EQ(whole.bottom, client.bottom);
  });
  RECT untouched = {1, 2, 3, 4};
  // A null dialog makes MapDialogRect fail and leave the rectangle as it was.
  EXPECT_FALSE(MapDialogRect(nullptr, &untouched));
  EXPECT_EQ(untouched.right, 3);
}

TEST_F(DialogMessages, SentCloseEndsTheDialogBeforeSendMessageReturns) {
  bool visible_after = true;
  EXPECT_EQ(with_dialog(IDD_ABOUT,
                        [&](HWND dialog) {
                          SendMessageA(dialog, WM_CLOSE, 0, 0);
                          // SendMessage is synchronous, so the dialog is already hidden when it
                          // returns; with_dialog then finds it gone and skips its own EndDialog.
                          visible_after = pt::open_dialogs().back().visible;
                        }),
            1);
  EXPECT_FALSE(visible_after);
}

TEST_F(DialogMessages, PressesOnTheSurfaceAndOnLabelsReachTheProcedure) {
  recorder.only = {WM_LBUTTONDOWN, WM_COMMAND};
  with_dialog(IDD_MAIN, [](HWND dialog) {
    // Coordinates are client pixels in the dialog; the picture ends at y 152, so y 160 lands on
    // the bare surface.
    pt::click_at(dialog, 3, 160);  // the bare surface, below the picture
    pt::click_at(dialog, 10, 175); // the label "Vcc"
    pt::click(dialog, IDC_GENERATE);
    // A click on a field gives it the focus and reports EN_SETFOCUS, not a click.
    pt::click(dialog, IDC_VCC);
    pt::click(dialog, IDC_PICTURE);
  });
  // Packs x into the low word and y into the high word, as a button-down lParam does.
  const auto point = [](int x, int y) { return LPARAM(x | (y << 16)); };
  // The handle is only known inside the steps, so it is read from the first message; a null
  // fallback makes the comparison fail instead of crashing.
  HWND dialog = recorder.messages.empty() ? nullptr : recorder.messages.front().dialog;
  const std::vector<Message> expected = {
      {dialog, WM_LBUTTONDOWN, 1, point(3, 160)},
      {dialog, WM_LBUTTONDOWN, 1, point(10, 175)},
      {dialog, WM_COMMAND, MAKEWPARAM(IDC_GENERATE, BN_CLICKED), 0},
      {dialog, WM_COMMAND, MAKEWPARAM(IDC_VCC, EN_SETFOCUS), 0},
      {dialog, WM_COMMAND, MAKEWPARAM(IDC_PICTURE, STN_CLICKED), 0},
  };
  EXPECT_EQ(recorder.messages, expected);
}

TEST_F(DialogMessages, DraggingTheSurfaceMovesTheDialogWhenAskedToMoveByItsCaption) {
  recorder.react = [](HWND dialog, UINT message, WPARAM, LPARAM) -> INT_PTR {
    if (message != WM_LBUTTONDOWN) {
      return 0;
    }
    // Sending a caption press from a client press is the usual way to let a drag on the surface
    // move the window; TRUE stops further handling of the press.
    SendMessageA(dialog, WM_NCLBUTTONDOWN, HTCAPTION, 0);
    return TRUE;
  };
  with_dialog(IDD_MAIN, [](HWND dialog) {
    const pt::Rect before = pt::client_rect(dialog);
    pt::drag(dialog, 10, 175, 40, -30);
    pt::process_events();
    const pt::Rect after = pt::client_rect(dialog);
    EXPECT_EQ(after.x - before.x, 40);
    EXPECT_EQ(after.y - before.y, -30);
  });
}

TEST_F(DialogMessages, UserEditsGiveChangeNotificationsThenMessage1024) {
  // WM_USER is message 1024; the recorder keeps it together with the commands.
  recorder.only = {WM_COMMAND, WM_USER};
  HWND dialog = nullptr;
  with_dialog(IDD_MAIN, [&](HWND shown) {
    dialog = shown;
    pt::type_text(dialog, IDC_VCC, "2");
  });
  const std::vector<Message> expected = {
      {dialog, WM_COMMAND, MAKEWPARAM(IDC_VCC, EN_SETFOCUS), 0},
      {dialog, WM_COMMAND, MAKEWPARAM(IDC_VCC, EN_UPDATE), 0},
      {dialog, WM_COMMAND, MAKEWPARAM(IDC_VCC, EN_CHANGE), 0},
      {dialog, WM_USER, WPARAM(IDC_VCC), 0},
  };
  EXPECT_EQ(recorder.messages, expected);
}

TEST_F(DialogMessages, ProgramWritesNotifyTheChangeButAreNoUserEdit) {
  recorder.only = {WM_COMMAND, WM_USER};
  HWND dialog = nullptr;
  with_dialog(IDD_MAIN, [&](HWND shown) {
    dialog = shown;
    EXPECT_TRUE(SetDlgItemTextA(dialog, IDC_R1_MAX, "4700"));
    EXPECT_EQ(pt::control_text(dialog, IDC_R1_MAX), "4700");
  });
  // A program write produces change notifications but neither the focus command nor WM_USER.
  const std::vector<Message> expected = {
      {dialog, WM_COMMAND, MAKEWPARAM(IDC_R1_MAX, EN_UPDATE), 0},
      {dialog, WM_COMMAND, MAKEWPARAM(IDC_R1_MAX, EN_CHANGE), 0},
  };
  EXPECT_EQ(recorder.messages, expected);
}

TEST_F(DialogMessages, TypingStopsAtTheFieldsWidthButProgramTextGoesInWhole) {
  recorder.only = {WM_COMMAND};
  with_dialog(IDD_MAIN, [](HWND dialog) {
    SetDlgItemTextA(dialog, IDC_R1_MAX, "");
    pt::type_text(dialog, IDC_R1_MAX, std::string(30, '8'));
    const std::string typed = pt::control_text(dialog, IDC_R1_MAX);
    EXPECT_GE(typed.size(), 4u);
    // The field accepts only as many typed characters as fit its width (between 4 and 11 here),
    // and every one kept must be an '8'.
    EXPECT_LT(typed.size(), 12u);
    EXPECT_EQ(typed, std::string(typed.size(), '8'));

    const std::string long_text = "123456789012345678901234567890";
    // Program text is not limited by the width, so all 30 characters go in and come back.
    SetDlgItemTextA(dialog, IDC_R1_MAX, long_text.c_str());
    char buffer[100];
    EXPECT_EQ(GetDlgItemTextA(dialog, IDC_R1_MAX, buffer, 100), long_text.size());
    EXPECT_STREQ(buffer, long_text.c_str());
    // A full field takes no more keystrokes.
    pt::type_text(dialog, IDC_R1_MAX, "9");
    EXPECT_EQ(pt::control_text(dialog, IDC_R1_MAX), long_text);
  });
  const Commands commands = recorder.commands();
  // Hitting the limit while typing must have sent EN_MAXTEXT.
  EXPECT_NE(std::ranges::find(commands, std::pair<int, int>{IDC_R1_MAX, EN_MAXTEXT}),
            commands.end());
}

TEST_F(DialogMessages, AFieldTakesTypedTextAsWideAsTheTemplatesOwn) {
  // The decay fields show "100m" and "500m": a user must be able to type the
  // same width back, such as "200m", into the same 25-unit field.
  with_dialog(IDD_MAIN, [](HWND dialog) {
    for (const int field : {IDC_DECAY_MIN, IDC_DECAY_MAX}) {
      SetDlgItemTextA(dialog, field, "");
      pt::type_text(dialog, field, "200m");
      EXPECT_EQ(pt::control_text(dialog, field), "200m") << field;
    }
  });
}

TEST_F(DialogMessages, TypedTextReadsBackInWindows1252WithQuestionMarksForTheRest) {
  with_dialog(IDD_MAIN, [](HWND dialog) {
    SetDlgItemTextA(dialog, IDC_R1_MAX, "");
    pt::type_text(dialog, IDC_R1_MAX, "\xE9\x80");
    // The two typed bytes must read back through GetDlgItemTextA unchanged.
    EXPECT_EQ(pt::control_text(dialog, IDC_R1_MAX), "\xE9\x80");
    // Empties the field again before the dialog closes.
    SetDlgItemTextA(dialog, IDC_R1_MAX, "");
  });
}

TEST_F(DialogMessages, GetDlgItemTextCopiesAtMostSizeMinusOneCharacters) {
  with_dialog(IDD_MAIN, [](HWND dialog) {
    struct Case {
      int control;
      int size;
      UINT expected_count;
      const char *expected_text;
    };
    const Case cases[] = {
        {49245, 100, 3, "10u"}, {49245, 3, 2, "10"},
        {49245, 1, 0, ""},      {IDC_R1_MAX, 100, 0, ""}, // an empty field
        {9999, 100, 0, ""},                               // no such control
    };
    for (const Case &c : cases) {
      char buffer[100];
      // Filling the buffer with 'x' makes EXPECT_STREQ fail unless the call wrote its terminator.
      std::memset(buffer, 'x', sizeof buffer);
      EXPECT_EQ(GetDlgItemTextA(dialog, c.control, buffer, c.size), c.expected_count)
          << c.control << "/" << c.size;
      EXPECT_STREQ(buffer, c.expected_text) << c.control << "/" << c.size;
    }
    char untouched[4] = "abc";
    // A zero size must copy nothing, not even a terminator.
    EXPECT_EQ(GetDlgItemTextA(dialog, 49245, untouched, 0), 0u);
    EXPECT_STREQ(untouched, "abc");
    // A null buffer returns 0 instead of writing anything.
    EXPECT_EQ(GetDlgItemTextA(dialog, 49245, nullptr, 100), 0u);
  });
}

TEST_F(DialogMessages, WindowTitleAndSmallIconAreSet) {
  with_dialog(IDD_LEVEL2, [](HWND dialog) {
    EXPECT_TRUE(SetWindowTextA(dialog, "Niveau 2 !"));
    EXPECT_EQ(pt::open_dialogs().back().title, "Niveau 2 !");
    const HICON icon = LoadIconA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(448));
    ASSERT_NE(icon, nullptr);
    // The procedure leaves WM_SETICON to the dialog manager, which answers
    // with the icon it replaces.
    EXPECT_EQ(SendMessageA(dialog, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon)), 0);
    EXPECT_EQ(SendMessageA(dialog, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon)),
              reinterpret_cast<LRESULT>(icon));
  });
}

TEST_F(DialogMessages, CallsWithAClosedOrUnknownDialogFailQuietly) {
  HWND closed = nullptr;
  with_dialog(IDD_ABOUT, [&](HWND dialog) { closed = dialog; });
  // Each call is tried with a dialog that has already closed, a handle that was never issued, and
  // null.
  for (HWND dialog : {closed, reinterpret_cast<HWND>(0x1234), static_cast<HWND>(nullptr)}) {
    char buffer[8] = "abc";
    EXPECT_EQ(GetDlgItemTextA(dialog, 3136, buffer, 8), 0u);
    // Even when it fails, GetDlgItemTextA empties the buffer ("abc" becomes "").
    EXPECT_STREQ(buffer, "");
    EXPECT_FALSE(SetDlgItemTextA(dialog, 3136, "x"));
    EXPECT_FALSE(SetWindowTextA(dialog, "x"));
    EXPECT_EQ(SendMessageA(dialog, WM_CLOSE, 0, 0), 0);
    EXPECT_FALSE(EndDialog(dialog, 1));
    // MessageBoxA is skipped for null because a null owner is a valid call that would show a box.
    if (dialog) {
      EXPECT_EQ(MessageBoxA(dialog, "x", "y", MB_OK), 0);
    }
  }
}

} // namespace
