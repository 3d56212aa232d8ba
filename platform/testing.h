#pragma once

// Test support: drives the real dialogs the way a user does, from in-process
// tests (GoogleTest) under QT_QPA_PLATFORM=offscreen. DialogBoxParamA and
// MessageBoxA block in their own modal loops, so a test queues its steps with
// run_soon() before the blocking call; each step runs inside whatever loop is
// current at that moment. Mouse and key input goes through the window system
// path, so a window that a message box blocks does not react, as for a user.
//
// Texts are Windows-1252, as in the "A" calls. Control numbers are those of the
// templates. Functions given a dead or unknown dialog return false, an empty
// text or 0; none of them crashes.

#include "win32.h"

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace platform_testing {

// ---- Steps ---------------------------------------------------------------

// Queues a step. Steps run one per event-loop turn, in the order queued, in
// whichever modal loop is running when their turn comes: a step that opens a
// dialog or a message box runs the next steps inside that one's loop. Events
// that a step processes itself (process_events, wait_until) never start the
// next step; only a modal loop opened inside it does.
void run_soon(std::function<void()> step);

// Lets the current loop process events until `done` returns true or the time
// is up; returns the last value of `done`. For use inside a step.
bool wait_until(const std::function<bool()> &done,
                std::chrono::milliseconds limit = std::chrono::milliseconds(2000));

// Lets the current loop process the events pending now (window showing,
// activation, painting).
void process_events();

// Ends the process with a message naming `what` unless disarmed (destroyed)
// within `limit`: a test stuck in a modal loop fails instead of hanging.
class Watchdog {
public:
  explicit Watchdog(std::chrono::seconds limit, std::string what = "test");
  ~Watchdog();
  Watchdog(const Watchdog &) = delete;
  Watchdog &operator=(const Watchdog &) = delete;

private:
  struct State;
  State *state_;
};

// ---- Dialogs ---------------------------------------------------------------

struct OpenDialog {
  HWND dialog = nullptr;
  int template_number = 0; // the dialog resource number it was built from
  std::string title;       // Windows-1252
  bool visible = false;    // false once ended, while an inner loop still runs
};

// The dialogs that exist, in opening order (the last is the most recently
// opened). A dialog exists from its WM_INITDIALOG until its DialogBoxParamA
// returns, or, made by CreateDialogParamW, until DestroyWindow.
std::vector<OpenDialog> open_dialogs();

// The most recently opened dialog that is still visible; nullptr if none.
HWND top_dialog();
// The most recently opened visible dialog built from that template; nullptr.
HWND find_dialog(int template_number);

// Whether the dialog is visible, enabled and blocked by no message box or
// owned modal dialog, i.e. whether a user's click would reach it.
bool accepts_input(HWND dialog);

// Frame of the dialog's window, as its style asks of the window system.
struct Frame {
  bool caption = false;   // a title bar
  bool close_box = false; // a close button in it
  bool minimise_or_maximise_box = false;
};
Frame frame_of(HWND dialog);

// Pixel rectangles. The client area's position is on the screen; a control's
// rectangle is in client coordinates.
struct Rect {
  int x = 0, y = 0, width = 0, height = 0;
  bool operator==(const Rect &) const = default;
};
Rect client_rect(HWND dialog);
Rect control_rect(HWND dialog, int control); // all zero if there is none
// Every control's rectangle, in template order (labels share one number).
std::vector<Rect> control_rects(HWND dialog);

// The dialog's base units (average character width and character height of
// its font, in pixels), from which dialog units are converted.
struct BaseUnits {
  int x = 0, y = 0;
};
BaseUnits base_units(HWND dialog);

// ---- Input, as a user gives it ----------------------------------------------

// A left click at the middle of the control (the top-left corner for a
// picture, which may be larger than the dialog shows). False if there is no
// such visible control. The dialog's window is activated first, as a window
// manager does on a click, unless it is blocked.
bool click(HWND dialog, int control);
bool double_click(HWND dialog, int control);

// A left press and release at a point of the client area (pixels).
bool click_at(HWND dialog, int x, int y);

// Press at (x, y), move by (dx, dy) with the button held, release.
bool drag(HWND dialog, int x, int y, int dx, int dy);

// The left button held across a test's steps: pressed at a point of the
// client area (pixels), the pointer moved with it down (anywhere, outside
// the dialog too), then released where the pointer is.
bool press_at(HWND dialog, int x, int y);
bool move_held_to(HWND dialog, int x, int y);
bool release_held(HWND dialog);

enum class Key { enter, escape, tab, shift_tab, space, menu, shift_f10, ctrl_o, ctrl_s, m, f1 };
// Presses and releases the key in the dialog (at its focused control).
bool press_key(HWND dialog, Key key);

// Clicks the field to give it the focus, then types the Windows-1252 text as
// keystrokes, one character at a time; a user edit.
bool type_text(HWND dialog, int control, const std::string &text_1252);

// The text of a control (field, label, button), Windows-1252.
std::string control_text(HWND dialog, int control);
// The same in UTF-8, for the texts Windows-1252 cannot hold.
std::string control_text_utf8(HWND dialog, int control);
// The keyboard layout MapVirtualKeyW reads, by its XKB name ("us", "fr"), in
// the place of the system's; nullptr for the system's again.
void use_keyboard_layout(const char *xkb_layout);

// A static text's every line within its height, wrapped at its width as it
// is drawn; false for another control or none.
bool text_shown_whole(HWND dialog, int control);

// What a screen reader says of a control (of the dialog itself for control
// 0): its accessible name and description, in UTF-8, and whether it is
// exposed as a dialog or as a picture.
std::string accessible_name(HWND dialog, int control);
std::string accessible_description(HWND dialog, int control);
bool accessible_is_dialog(HWND dialog, int control);
bool accessible_is_graphic(HWND dialog, int control);
// A control exposed as a table: its column headings, then each row's cells,
// each line joined by " | "; empty if the control is no table.
std::vector<std::string> accessible_table(HWND dialog, int control);

// The control number of the control that has the dialog's focus; 0 if none.
int focused_control(HWND dialog);

// Closes the dialog from its close box (the window system's close request).
bool close_dialog(HWND dialog);

// A right click at a point of the client area (pixels).
bool right_click_at(HWND dialog, int x, int y);

// Moves the mouse over the control and waits as long as a user would for its
// tooltip: the text shown (UTF-8), or empty when none shows.
std::string hover_tooltip(HWND dialog, int control);

// The same, leaving the tooltip on screen (for a picture of it); false if
// none shows.
bool show_tooltip(HWND dialog, int control);

// Picks the item of a drop-down list, as from its opened list.
bool select_list_item(HWND dialog, int control, int index);

// Drags the slider (trackbar) to a position, as a user's mouse does; false
// when it is no visible, enabled slider.
bool slide_to(HWND dialog, int control, int position);

// A key pressed (`down`), held (`down` and `repeat`: the window system's
// repeat) or released, known by its place on the keyboard: the PC's set-1
// scan code (0x1E for the key right of Caps Lock, Q or A whatever the
// layout). It goes to the window's focused control, as the user's keys do.
bool key_at(HWND dialog, int scan_code, bool down, bool repeat = false);

// Whether the window's timer of that id runs (SetTimer, not yet KillTimer).
bool timer_running(HWND window, UINT_PTR id);

// Whether the control takes input (not disabled).
bool control_enabled(HWND dialog, int control);

// ---- Popup menus ------------------------------------------------------------

// The items of the most recently opened popup menu that is still open (UTF-8,
// separators left out); empty if none is open.
std::vector<std::string> menu_items();

// How an item of the most recent open menu looks: whether it can be chosen
// (not greyed) and whether it is ticked; nullopt without such an item.
struct MenuItemLook {
  bool enabled;
  bool checked;
};
std::optional<MenuItemLook> menu_item_look(const std::string &utf8_text);

// Clicks the item of the most recent open menu; false if there is none.
bool choose_menu_item(const std::string &utf8_text);

// Closes the most recent open menu with Escape, choosing nothing.
bool dismiss_menu();

// ---- Documents opened --------------------------------------------------------

// The documents the program gave ShellExecuteW to open, in order, as UTF-8
// paths. In a test process nothing is really opened: no browser starts.
std::vector<std::string> opened_documents();
void forget_opened_documents();

// ---- Save-file dialogs ------------------------------------------------------

// Whether a save-file dialog is open.
bool save_dialog_open();

// Fills in the path (UTF-8) and the type (from 0) in the most recent save-file
// dialog and presses its button; false if none is open.
bool save_as(const std::string &path_utf8, int type);

// Cancels the most recent save-file dialog.
bool cancel_save();

// Picks the file (UTF-8 path) in the most recent open-file dialog and
// presses its button; false if none is open.
bool open_file(const std::string &path_utf8);

// ---- Files dropped ------------------------------------------------------------

// Drops the files (UTF-8 paths), as the desktop's file manager does, on the
// control of the dialog (0: its bare surface); false without such a control.
bool drop_files(HWND dialog, int control, const std::vector<std::string> &paths_utf8);

// Whether the save-file dialog asks before it replaces a file, and the answer
// to that question (false if none is open).
bool replace_question_open();
bool answer_replace(bool replace);

// ---- Clipboard --------------------------------------------------------------

// The text on the clipboard (UTF-8, lines ended the host's way).
std::string clipboard_text();

// ---- Message boxes ----------------------------------------------------------

struct OpenMessageBox {
  HWND owner = nullptr; // nullptr for a box without owner
  std::string text;     // Windows-1252, as given to MessageBoxA
  std::string caption;
  Frame frame;
  Rect client;         // on the screen
  bool visible = true; // false once dismissed, while a loop opened inside it still runs
};

// The open message boxes, in opening order.
std::vector<OpenMessageBox> open_message_boxes();

// Clicks the OK button of the most recently opened box; false if none.
bool dismiss_message_box();

// ---- Pictures ---------------------------------------------------------------

// Saves the dialog's client area with the tooltip shown over it, as the
// user sees them, to a PNG file; false when no tooltip shows.
bool grab_dialog_with_tooltip(HWND dialog, const std::string &png_path);

// Saves the dialog's client area, as shown, to a PNG file (in device pixels).
bool grab_dialog(HWND dialog, const std::string &png_path);
// Saves one control, drawn alone, to a PNG file; `index` in template order.
bool grab_control(HWND dialog, std::size_t index, const std::string &png_path);

} // namespace platform_testing
