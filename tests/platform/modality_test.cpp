// Modality: dialogs without owner leave each other usable, a message box
// blocks its owner alone, and nested loops return last opened, first out.

#include "tests/platform/dialog_fixture.h"

namespace {

using Commands = std::vector<std::pair<int, int>>;

// commands_of keeps only the WM_COMMAND messages the recorder saw for one dialog, each as a pair
// of control id and notification code, in the order they arrived.
class Modality : public DialogTest {
protected:
  // The commands that reached `dialog`.
  Commands commands_of(HWND dialog) const {
    Commands result;
    for (const Message &message : recorder.messages) {
      if (message.dialog == dialog && message.message == WM_COMMAND) {
        result.emplace_back(LOWORD(message.wparam), HIWORD(message.wparam));
      }
    }
    return result;
  }
};

TEST_F(Modality, AMessageBoxBlocksItsOwnerAndLeavesAnotherDialogUsable) {
  recorder.only = {WM_COMMAND};
  HWND main = nullptr, about = nullptr;
  int box_result = 0;
  std::vector<pt::OpenMessageBox> boxes;
  // The queued steps run while the main dialog opened at the end of the test is showing. Each step
  // starts from inside the loop of whatever dialog or box the previous step opened.
  pt::run_soon([&] {
    main = pt::top_dialog();
    open_dialog(IDD_ABOUT); // no owner: the main dialog stays usable
  });
  pt::run_soon([&] {
    pt::process_events();
    about = pt::top_dialog();
    // The box is owned by main. Its result is kept so it can be checked once every loop has
    // returned.
    box_result = MessageBoxA(main, "Ligne 1\nLigne 2", "Stupide !", MB_OK);
  });
  pt::run_soon([&] {
    pt::process_events();
    boxes = pt::open_message_boxes();
    EXPECT_FALSE(pt::accepts_input(main));
    EXPECT_TRUE(pt::accepts_input(about));
    // This click reaches nothing, which is why main later shows exactly one generate command: the
    // one made after the box is dismissed.
    pt::click(main, IDC_GENERATE); // blocked: nothing happens
    pt::click(about, IDC_VOTE_NO);
    pt::dismiss_message_box();
  });
  pt::run_soon([&] {
    EXPECT_TRUE(pt::accepts_input(main));
    pt::click(main, IDC_GENERATE);
    // About is ended before main, so its inner loop returns first.
    EndDialog(about, 1);
    EndDialog(main, 1);
  });
  open_dialog(IDD_MAIN);

  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].owner, main);
  EXPECT_EQ(boxes[0].text, "Ligne 1\nLigne 2");
  EXPECT_EQ(boxes[0].caption, "Stupide !");
  EXPECT_EQ(box_result, IDOK);
  EXPECT_EQ(commands_of(main), (Commands{{IDC_GENERATE, BN_CLICKED}}));
  EXPECT_EQ(commands_of(about), (Commands{{IDC_VOTE_NO, BN_CLICKED}}));
}

TEST_F(Modality, AMessageBoxWithoutOwnerBlocksNothing) {
  recorder.only = {WM_COMMAND};
  HWND main = nullptr;
  pt::run_soon([&] {
    main = pt::top_dialog();
    // With no owner, main stays usable while this box's loop runs, so the next step's click gets
    // through.
    EXPECT_EQ(MessageBoxA(nullptr, "Votre ordinateur est trop pourri", "Probl\xE8me ?", MB_OK),
              IDOK);
  });
  pt::run_soon([&] {
    pt::process_events();
    EXPECT_TRUE(pt::accepts_input(main));
    pt::click(main, IDC_GENERATE);
    ASSERT_EQ(pt::open_message_boxes().size(), 1u);
    EXPECT_EQ(pt::open_message_boxes()[0].owner, nullptr);
    EXPECT_EQ(pt::open_message_boxes()[0].caption, "Probl\xE8me ?");
    pt::dismiss_message_box();
  });
  pt::run_soon([&] { EndDialog(main, 1); });
  open_dialog(IDD_MAIN);
  EXPECT_EQ(commands_of(main), (Commands{{IDC_GENERATE, BN_CLICKED}}));
  EXPECT_TRUE(pt::open_message_boxes().empty());
}

TEST_F(Modality, MessageBoxWorksBeforeAnyDialog) {
  pt::run_soon([] {
    pt::process_events();
    ASSERT_EQ(pt::open_message_boxes().size(), 1u);
    pt::dismiss_message_box();
  });
  EXPECT_EQ(MessageBoxA(nullptr, "Premier !", "Probl\xE8me ?", MB_OK), IDOK);
}

TEST_F(Modality, NestedLoopsReturnInReverseOrderOfOpening) {
  std::vector<std::pair<int, INT_PTR>> returns; // template, result
  HWND main = nullptr, level2 = nullptr, about = nullptr;
  // An entry is added only when its open_dialog call returns, so the vector's order is the order
  // of returns.
  const auto open_and_note = [&](int number) { returns.emplace_back(number, open_dialog(number)); };
  pt::run_soon([&] {
    main = pt::top_dialog();
    open_and_note(IDD_LEVEL2);
  });
  pt::run_soon([&] {
    level2 = pt::top_dialog();
    open_and_note(IDD_ABOUT);
  });
  pt::run_soon([&] {
    about = pt::top_dialog();
    // The outer dialog ends first; its call waits for the inner loops.
    EXPECT_TRUE(EndDialog(main, 11));
    pt::process_events();
    EXPECT_TRUE(returns.empty());
    EXPECT_FALSE(pt::open_dialogs().front().visible);
    EXPECT_TRUE(EndDialog(level2, 22));
    EXPECT_TRUE(EndDialog(about, 33));
  });
  returns.emplace_back(IDD_MAIN, open_dialog(IDD_MAIN));
  using Returns = std::vector<std::pair<int, INT_PTR>>;
  // About returns 33 first, then level 2 returns 22, then main returns 11.
  EXPECT_EQ(returns, (Returns{{IDD_ABOUT, 33}, {IDD_LEVEL2, 22}, {IDD_MAIN, 11}}));
  EXPECT_TRUE(pt::open_dialogs().empty());
}

TEST_F(Modality, TheOkButtonsMessageBoxComesBeforeTheDialogCloses) {
  // The about dialog's way: a message, then WM_CLOSE sent to itself.
  recorder.react = [](HWND dialog, UINT message, WPARAM wparam, LPARAM) -> INT_PTR {
    if (message == WM_COMMAND && LOWORD(wparam) == IDC_VOTE_YES) {
      MessageBoxA(dialog, "Merci", "Quorvane", MB_OK);
      SendMessageA(dialog, WM_CLOSE, 0, 0);
      return TRUE;
    }
    return 0;
  };
  bool open_while_box = false;
  pt::run_soon([] { pt::click(pt::top_dialog(), IDC_VOTE_YES); });
  pt::run_soon([&] {
    pt::process_events();
    // This is true only if the dialog still exists while the box is shown.
    open_while_box = pt::top_dialog() != nullptr && pt::open_message_boxes().size() == 1;
    pt::dismiss_message_box();
  });
  EXPECT_EQ(open_dialog(IDD_ABOUT), 1);
  EXPECT_TRUE(open_while_box);
}

TEST_F(Modality, ADialogWithAnOwnerBlocksThatOwnerOnly) {
  HWND main = nullptr, owned = nullptr;
  pt::run_soon([&] {
    main = pt::top_dialog();
    open_dialog(IDD_LEVEL2); // no owner
  });
  pt::run_soon([&] {
    const HWND level2 = pt::top_dialog();
    // This call blocks until the owned dialog is ended in the next step. Only then are level 2 and
    // main ended.
    DialogBoxParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDD_ABOUT), main,
                    Recorder::procedure, 0);
    EndDialog(level2, 1);
    EndDialog(main, 1);
  });
  pt::run_soon([&] {
    pt::process_events();
    owned = pt::top_dialog();
    // The owner is blocked, while the owner-less level 2 and the owned dialog both accept input.
    EXPECT_FALSE(pt::accepts_input(main));
    EXPECT_TRUE(pt::accepts_input(pt::find_dialog(IDD_LEVEL2)));
    EXPECT_TRUE(pt::accepts_input(owned));
    EndDialog(owned, 1);
  });
  open_dialog(IDD_MAIN);
  EXPECT_NE(owned, main);
}

TEST_F(Modality, EndDialogDuringInitialisationReturnsAtOnce) {
  recorder.react = [](HWND dialog, UINT message, WPARAM, LPARAM) -> INT_PTR {
    if (message == WM_INITDIALOG) {
      // EndDialog inside WM_INITDIALOG makes open_dialog return 9 without the dialog waiting for
      // input.
      EndDialog(dialog, 9);
    }
    return 0;
  };
  EXPECT_EQ(open_dialog(IDD_ABOUT), 9);
}

TEST_F(Modality, DialogsThatCannotBeMadeReportMinusOne) {
  // An unknown template number, a null procedure and an unknown instance handle each give -1.
  EXPECT_EQ(open_dialog(4242), -1);
  EXPECT_EQ(
      DialogBoxParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDD_ABOUT), nullptr, nullptr, 0),
      -1);
  EXPECT_EQ(DialogBoxParamA(reinterpret_cast<HINSTANCE>(0x4000), MAKEINTRESOURCEA(IDD_ABOUT),
                            nullptr, Recorder::procedure, 0),
            -1);
}

} // namespace
