/*
 * Drives the program as a user would, from inside the program's own event loop. A script is a
 * queue of actions, built by chained calls before the program starts; each action has a test for
 * when it may run and the step itself. start puts one tick on the loop, and each tick runs the
 * front action once its window, menu or message box is there, or else waits a millisecond and
 * comes back. The queue lives in a State shared with the queued ticks, so those ticks stop once
 * the script is destroyed. A script that waits too long prints the open message boxes and the
 * journal, then ends the process.
 */
#include "tests/shell/user_script.h"

#include "platform/win32_ui.h"

#include "codepage/cp1252.h"
#include "tests/shell/journal.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <iterator>
#include <thread>

using namespace platform_testing;
using Clock = std::chrono::steady_clock;

namespace {
// Long enough for any window to appear; a script that waits longer is stuck,
// and would hang in a modal loop that nobody ends.
constexpr auto kStuckAfter = std::chrono::seconds(10);
// A long analysis shows its progress; under the sanitizers, on a loaded
// machine, a robust design judged with a real 555 may take this long.
constexpr auto kAnalysisStuckAfter = std::chrono::seconds(120);

// One step: its journal text (empty for steps that are not journalled), when it may run, and what
// it does.
struct Action {
  std::string what;
  std::function<bool()> ready;
  std::function<void()> perform;
};

// The owner as the journal writes it: "none", the template number of an open dialog, or a fixed
// text for any other window.
std::string owner_name(HWND owner) {
  if (owner == nullptr) {
    return "none";
  }
  for (const OpenDialog &open : open_dialogs()) {
    if (open.dialog == owner) {
      return std::to_string(open.template_number);
    }
  }
  return "an unknown window";
}

// Ready only when the dialog exists and accepts input, so a dialog under a modal one keeps the
// script waiting.
bool takes_input(int dialog) {
  const HWND found = find_dialog(dialog);
  return found != nullptr && accepts_input(found);
}

// A parts window working out a long analysis shows its progress bar: the
// user waits for its figures before going on, as the script does.
bool analysis_under_way() {
  for (const OpenDialog &open : open_dialogs()) {
    if (open.template_number == IDD_PARTS &&
        IsWindowVisible(GetDlgItem(open.dialog, IDC_PARTS_PROGRESS))) {
      return true;
    }
  }
  return false;
}

std::string control_name(int dialog, int control) {
  return std::to_string(control) + " in " + std::to_string(dialog);
}
} // namespace

// Shared by the script and by every queued tick; alive goes false when the script is destroyed, so
// ticks left on the loop return at once. waiting_since starts the clock for each wait.
struct UserScript::State {
  std::deque<Action> actions;
  bool alive = true;
  Clock::time_point waiting_since = Clock::now();
};

namespace {
void tick(const std::shared_ptr<UserScript::State> &state);

void schedule(const std::shared_ptr<UserScript::State> &state) {
  run_soon([state] { tick(state); });
}

void tick(const std::shared_ptr<UserScript::State> &state) {
  if (!state->alive || state->actions.empty()) {
    return;
  }
  // While a parts window shows its progress bar, no action runs, even a ready one, and the longer
  // limit applies.
  const bool analysing = analysis_under_way();
  if (analysing || !state->actions.front().ready()) {
    // An action whose window never comes waits 10 s, then the process ends with status 4; _Exit
    // runs no destructors or atexit handlers, so no modal loop can hold the process.
    if (Clock::now() - state->waiting_since > (analysing ? kAnalysisStuckAfter : kStuckAfter)) {
      std::fprintf(stderr, "user script stuck before: %s\n", state->actions.front().what.c_str());
      for (const OpenMessageBox &box : open_message_boxes()) {
        std::fprintf(stderr, "  message open: %s | %s\n", cp1252_to_utf8(box.caption).c_str(),
                     cp1252_to_utf8(box.text).c_str());
      }
      for (const std::string &entry : journal()) {
        std::fprintf(stderr, "  journal: %s\n", entry.c_str());
      }
      std::fflush(stderr);
      std::_Exit(4);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    schedule(state);
    return;
  }
  // The action leaves the queue before it runs, and the clock restarts for the next action.
  Action action = std::move(state->actions.front());
  state->actions.pop_front();
  state->waiting_since = Clock::now();
  // The action may block in a new modal loop: the rest of the script runs there.
  if (!state->actions.empty()) {
    schedule(state);
  }
  if (!action.what.empty()) {
    journal().push_back("> " + action.what);
  }
  action.perform();
}
} // namespace

UserScript::UserScript() : state_(std::make_shared<State>()) {}

// Ticks still queued hold the state, so they see alive false and stop instead of running a script
// that is gone.
UserScript::~UserScript() { state_->alive = false; }

void UserScript::add(std::string what, std::function<bool()> ready, std::function<void()> perform) {
  state_->actions.push_back({std::move(what), std::move(ready), std::move(perform)});
}

UserScript &UserScript::click(int dialog, int control) {
  add(
      "click " + control_name(dialog, control), [dialog] { return takes_input(dialog); },
      [dialog, control] {
        EXPECT_TRUE(platform_testing::click(find_dialog(dialog), control))
            << "no control " << control_name(dialog, control);
      });
  return *this;
}

// Waits only for the dialog to exist, not for it to take input, so it can click a dialog that a
// modal one is blocking.
UserScript &UserScript::click_blocked(int dialog, int control) {
  add(
      "click " + control_name(dialog, control), [dialog] { return find_dialog(dialog) != nullptr; },
      [dialog, control] {
        EXPECT_TRUE(platform_testing::click(find_dialog(dialog), control))
            << "no control " << control_name(dialog, control);
      });
  return *this;
}

UserScript &UserScript::type(int dialog, int control, const std::string &utf8) {
  add(
      "type \"" + utf8 + "\" into " + control_name(dialog, control),
      [dialog] { return takes_input(dialog); },
      [dialog, control, text = utf8_to_cp1252(utf8).text] {
        const HWND found = find_dialog(dialog);
        // What a user selects and types over; emptying it is no edit yet.
        SetDlgItemTextA(found, control, "");
        EXPECT_TRUE(type_text(found, control, text));
      });
  return *this;
}

UserScript &UserScript::press(int dialog, Key key) {
  static const char *const kKeyNames[] = {"Enter",  "Escape", "Tab",       "Shift+Tab",
                                          "Space",  "Menu",   "Shift+F10", "Ctrl+O",
                                          "Ctrl+S", "M",      "F1"};
  // Names are looked up by the key's value, so Key's members run from 0 to f1 in this order; the
  // assert stops a key from being added without a name.
  static_assert(std::size(kKeyNames) == static_cast<int>(Key::f1) + 1, "a name for every key");
  add(
      std::string("press ") + kKeyNames[static_cast<int>(key)] + " in " + std::to_string(dialog),
      [dialog] { return takes_input(dialog); },
      [dialog, key] { EXPECT_TRUE(press_key(find_dialog(dialog), key)); });
  return *this;
}

UserScript &UserScript::close(int dialog) {
  add(
      "close " + std::to_string(dialog), [dialog] { return takes_input(dialog); },
      [dialog] { EXPECT_TRUE(close_dialog(find_dialog(dialog))); });
  return *this;
}

// Has no journal text of its own: the step journals the last box's owner, caption and text in
// UTF-8, then dismisses that box.
UserScript &UserScript::dismiss() {
  add(
      "", [] { return !open_message_boxes().empty(); },
      [] {
        const OpenMessageBox box = open_message_boxes().back();
        journal().push_back("message to " + owner_name(box.owner) + " | " +
                            cp1252_to_utf8(box.caption) + " | " + cp1252_to_utf8(box.text));
        EXPECT_TRUE(dismiss_message_box());
      });
  return *this;
}

UserScript &UserScript::right_click(int dialog, int x, int y) {
  add(
      "right click " + std::to_string(dialog) + " at " + std::to_string(x) + "," +
          std::to_string(y),
      [dialog] { return takes_input(dialog); },
      [dialog, x, y] { EXPECT_TRUE(right_click_at(find_dialog(dialog), x, y)); });
  return *this;
}

// Journals every item of the menu on screen before choosing, so a changed menu shows up in the
// journal.
UserScript &UserScript::choose(const std::string &item) {
  add(
      "choose \"" + item + "\"", [] { return !menu_items().empty(); },
      [item] {
        std::string items;
        for (const std::string &shown : menu_items()) {
          items += (items.empty() ? "" : " | ") + shown;
        }
        journal().push_back("menu | " + items);
        EXPECT_TRUE(choose_menu_item(item)) << "no menu item " << item;
      });
  return *this;
}

UserScript &UserScript::look_at_menu(std::function<void()> look) {
  add(
      "look at the menu", [] { return !menu_items().empty(); }, std::move(look));
  return *this;
}

UserScript &UserScript::dismiss_menu() {
  add(
      "dismiss the menu", [] { return !menu_items().empty(); },
      [] { EXPECT_TRUE(platform_testing::dismiss_menu()); });
  return *this;
}

UserScript &UserScript::select(int dialog, int control, int index) {
  add(
      "select item " + std::to_string(index) + " of " + control_name(dialog, control),
      [dialog] { return takes_input(dialog); },
      [dialog, control, index] {
        EXPECT_TRUE(select_list_item(find_dialog(dialog), control, index));
      });
  return *this;
}

UserScript &UserScript::save_as(const std::string &path_utf8, int type) {
  add(
      "save as type " + std::to_string(type), [] { return save_dialog_open(); },
      [path_utf8, type] { EXPECT_TRUE(platform_testing::save_as(path_utf8, type)); });
  return *this;
}

// Waits on the same test as save_as: the open-file dialog answers save_dialog_open too.
UserScript &UserScript::open_file(const std::string &path_utf8) {
  add(
      "open " + path_utf8, [] { return save_dialog_open(); },
      [path_utf8] { EXPECT_TRUE(platform_testing::open_file(path_utf8)); });
  return *this;
}

UserScript &UserScript::drop(int dialog, int control, const std::string &path_utf8) {
  add(
      "drop " + path_utf8 + " on " + std::to_string(dialog) + "/" + std::to_string(control),
      [dialog] { return takes_input(dialog); },
      [dialog, control, path_utf8] {
        EXPECT_TRUE(drop_files(find_dialog(dialog), control, {path_utf8}));
      });
  return *this;
}

UserScript &UserScript::cancel_save() {
  add(
      "cancel the save", [] { return save_dialog_open(); },
      [] { EXPECT_TRUE(platform_testing::cancel_save()); });
  return *this;
}

UserScript &UserScript::answer_replace(bool replace) {
  add(
      replace ? "replace the file" : "keep the file", [] { return replace_question_open(); },
      [replace] { EXPECT_TRUE(platform_testing::answer_replace(replace)); });
  return *this;
}

// Always ready and never journalled: the step runs as soon as the action before it is done.
UserScript &UserScript::then(std::function<void()> step) {
  add(
      "", [] { return true; }, std::move(step));
  return *this;
}

// Nothing runs until the program's event loop reaches this first tick.
void UserScript::start() { schedule(state_); }

// True once every action has been taken, even if the checks of some of them failed.
bool UserScript::finished() const { return state_->actions.empty(); }

// The template numbers of the visible dialogs, in the order open_dialogs lists them.
std::vector<int> visible_dialogs() {
  std::vector<int> templates;
  for (const OpenDialog &open : open_dialogs()) {
    if (open.visible) {
      templates.push_back(open.template_number);
    }
  }
  return templates;
}

std::string field_text(int dialog, int control) {
  return cp1252_to_utf8(control_text(find_dialog(dialog), control));
}
