#pragma once

// A scripted user of the real dialogs. The program blocks in its modal loops
// (dialogs, message boxes), so the actions are queued first and run one by one
// inside whichever loop is current, each once what it needs is on screen: a
// click waits until its dialog takes input, a dismissal until a message box
// is open. Every action, and every message box with its owner, caption and
// text, goes into the journal (texts in UTF-8).

#include "platform/testing.h"
#include "resources/resource_ids.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class UserScript {
public:
  UserScript();
  ~UserScript();
  UserScript(const UserScript &) = delete;
  UserScript &operator=(const UserScript &) = delete;

  // A click on a control of the most recent dialog of that template.
  UserScript &click(int dialog, int control);
  // The same without waiting for the dialog to take input: the click of a
  // user on a window that a message box blocks.
  UserScript &click_blocked(int dialog, int control);
  // Selects the whole text of a field and types another in its place
  // (keystrokes: a user edit).
  UserScript &type(int dialog, int control, const std::string &utf8);
  UserScript &press(int dialog, platform_testing::Key key);
  // The close box of the dialog's caption.
  UserScript &close(int dialog);
  // The OK button of the most recent message box.
  UserScript &dismiss();
  // A right click on the dialog's surface (pixels of its client area).
  UserScript &right_click(int dialog, int x, int y);
  // Clicks an item of the open popup menu; the journal gets the menu's items.
  UserScript &choose(const std::string &item);
  UserScript &dismiss_menu();
  // Once a menu is open, runs `look` on it (see menu_item_look), leaving it open.
  UserScript &look_at_menu(std::function<void()> look);
  // Picks an item of a drop-down list.
  UserScript &select(int dialog, int control, int index);
  // Fills in the open save-file dialog and presses its button, or cancels it.
  UserScript &save_as(const std::string &path_utf8, int type);
  UserScript &cancel_save();
  // Picks the file in the open open-file dialog (the save dialog's kind).
  UserScript &open_file(const std::string &path_utf8);
  // Drops the file on a control of the dialog (0: its bare surface).
  UserScript &drop(int dialog, int control, const std::string &path_utf8);
  // Answers the save-file dialog's question before a file is replaced.
  UserScript &answer_replace(bool replace);
  // Runs `step` when the script gets there (checks of what is on screen).
  UserScript &then(std::function<void()> step);

  // Queues the first action; the program's loops run the rest.
  void start();
  // Whether every action has been performed.
  bool finished() const;

  struct State; // the actions not yet performed

private:
  void add(std::string what, std::function<bool()> ready, std::function<void()> perform);
  std::shared_ptr<State> state_;
};

// Templates of the visible dialogs, in opening order.
std::vector<int> visible_dialogs();

// The text of a control of the most recent dialog of that template, in UTF-8.
std::string field_text(int dialog, int control);
