/*
 * Drives the program's dialogs, message boxes, popup menus and file dialogs for in-process tests
 * the way a user would, through Qt's synthetic events, and reads their state back by window handle
 * and control number. Steps queued with run_soon run one per event-loop turn from single-shot
 * timers, so a step that blocks in a new modal loop lets later steps run inside that loop. Input
 * functions bring the dialog forward when accepts_input allows it, then send mouse or key events
 * to its QWindow in window coordinates. They return false when the dialog or control is not shown.
 * Readers turn Qt state into plain strings, Windows-1252 or UTF-8, and screen rectangles.
 */
#include "testing.h"
#include "document_opener.h"

#include "controls.h"
#include "dialog_window.h"
#include "handles.h"
#include "keyboard_layout.h"
#include "message_box.h"
#include "message_controls.h"
#include "modal_loop.h"
#include "popups.h"
#include "qt_session.h"
#include "text_1252.h"
#include "tooltips.h"
#include "window_messages.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeData>
#include <QPainter>
#include <QPixmap>
#include <QTest>
#include <QTimer>
#include <QToolTip>
#include <QUrl>
#include <QWindow>

#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <mutex>
#include <thread>

namespace platform_testing {

namespace {

// Holds the steps waiting to run. run_soon adds at the back and pump takes from the front, so
// steps run in the order they were queued.
std::deque<std::function<void()>> &steps() {
  static std::deque<std::function<void()>> queue;
  return queue;
}
// Set while a single-shot timer for pump is pending, so at most one such timer is queued at a
// time.
bool g_pump_scheduled = false;
// The modal loop depth of each step that is running, innermost last.
std::vector<int> g_running_steps;

// While a step processes events itself, its followers wait for it.
constexpr int kRetryMilliseconds = 5;

void schedule_pump(int delay);

// One step per turn. The next turn is scheduled before the step runs, so that
// a step that blocks in a new modal loop lets the following steps run there.
void pump() {
  g_pump_scheduled = false;
  if (steps().empty()) {
    return;
  }
  // If the innermost running step has not opened a modal loop deeper than the one it began in, it
  // is processing events itself, as wait_until does. The next step then waits and is retried after
  // 5 ms instead of running inside it. Example: a step begun at depth 1 that opens a dialog raises
  // the depth to 2, and the next step may run.
  if (!g_running_steps.empty() && g_running_steps.back() >= modal_loop_depth()) {
    schedule_pump(kRetryMilliseconds);
    return;
  }
  // The step is moved out and popped before it runs, so steps queued by the step itself go behind
  // the remaining ones.
  std::function<void()> step = std::move(steps().front());
  steps().pop_front();
  if (!steps().empty()) {
    schedule_pump(0);
  }
  // Records the depth this step began at. It is popped after the step returns, however many loops
  // the step ran meanwhile.
  g_running_steps.push_back(modal_loop_depth());
  step();
  g_running_steps.pop_back();
}

void schedule_pump(int delay) {
  if (g_pump_scheduled) {
    return;
  }
  g_pump_scheduled = true;
  QTimer::singleShot(delay, qApp, pump);
}

// A missing or hidden dialog has no window to send events to, and every caller treats null as "not
// reachable".
QWindow *window_of(DialogWindow *dialog) {
  return dialog && dialog->isVisible() ? dialog->windowHandle() : nullptr;
}

// The user clicks a window: the window manager activates it, unless a modal
// window blocks it.
void bring_forward(DialogWindow *dialog) {
  if (accepts_input(dialog->handle())) {
    dialog->activateWindow();
  }
}

QPoint client_point(DialogWindow *dialog, const QWidget *widget, QPoint local) {
  return widget->mapTo(dialog, local);
}

// Returns null when the dialog is null, has no control with that number, or the control would not
// be shown with its dialog.
const DialogControl *visible_control(DialogWindow *dialog, int control) {
  if (!dialog) {
    return nullptr;
  }
  const DialogControl *found = dialog->control(control);
  if (!found || !found->widget->isVisibleTo(dialog)) {
    return nullptr;
  }
  return found;
}

// A Picture is aimed 2 pixels in from its top-left corner. Every other control is aimed at its
// centre: a 20×10 control at (9, 4), as QRect rounds down.
QPoint aim_point(const DialogControl &control) {
  if (dynamic_cast<const Picture *>(control.widget)) {
    return QPoint(2, 2);
  }
  return control.widget->rect().center();
}

// What the user's hand can reach: a dialog on screen, and the control aimed
// at if one was named. False when the dialog or the control is not shown.
struct Reach {
  // Filled only when the dialog is shown. control stays null for reach_dialog, and operator bool
  // tests window alone.
  DialogWindow *dialog = nullptr;
  QWindow *window = nullptr;
  const DialogControl *control = nullptr;

  explicit operator bool() const { return window != nullptr; }
  // A point of the control, in the window's coordinates.
  QPoint in_control(QPoint local) const { return client_point(dialog, control->widget, local); }
};

Reach reach_dialog(HWND handle) {
  DialogWindow *dialog = dialog_from(handle);
  QWindow *window = window_of(dialog);
  return window ? Reach{dialog, window, nullptr} : Reach{};
}

// The dialog and the control must both be shown. Otherwise the result is an empty Reach, whose
// window is null.
Reach reach_control(HWND handle, int control) {
  Reach reach = reach_dialog(handle);
  reach.control = visible_control(reach.dialog, control);
  return reach.control ? reach : Reach{};
}

// A click as the user makes it: the window comes forward, then the button
// goes down and up at `point`, in the window's coordinates.
void click_in(const Reach &reach, QPoint point, Qt::MouseButton button = Qt::LeftButton) {
  bring_forward(reach.dialog);
  QTest::mouseClick(reach.window, button, Qt::NoModifier, point);
}

// The mouse moved to the control's middle and left there: the window system
// then sends the control the event that asks for its tooltip.
void rest_mouse_on(const Reach &reach) {
  QWidget *widget = reach.control->widget;
  const QPoint local = widget->rect().center();
  QTest::mouseMove(reach.window, reach.in_control(local));
  // The event carries the point in the control's coordinates and on screen. Sending it directly
  // delivers the tooltip request at once instead of after a hover delay.
  QHelpEvent rested(QEvent::ToolTip, local, widget->mapToGlobal(local));
  QCoreApplication::sendEvent(widget, &rested);
}

Rect to_rect(const QRect &rect) { return Rect{rect.x(), rect.y(), rect.width(), rect.height()}; }

} // namespace

// Brings Qt up first, because pump needs an application to own its timers.
void run_soon(std::function<void()> step) {
  ensure_qt_session();
  steps().push_back(std::move(step));
  schedule_pump(0);
}

// Processes events in bursts of at most 10 ms until done holds or the limit passes. A last check
// after the deadline still counts a condition met during the final burst.
bool wait_until(const std::function<bool()> &done, std::chrono::milliseconds limit) {
  QDeadlineTimer deadline(limit.count());
  while (!done()) {
    if (deadline.hasExpired()) {
      return done();
    }
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  }
  return true;
}

// Delivers posted events first, then makes one pass over whatever is pending, so work posted
// before the call has been dispatched when it returns.
void process_events() {
  QCoreApplication::sendPostedEvents();
  QCoreApplication::processEvents(QEventLoop::AllEvents);
}

// Shared by the Watchdog and its thread. Watchdog owns it and deletes it only after the thread has
// been joined.
struct Watchdog::State {
  std::mutex mutex;
  std::condition_variable disarmed;
  bool done = false;
  std::thread thread;
};

Watchdog::Watchdog(std::chrono::seconds limit, std::string what) : state_(new State) {
  // The thread captures the State pointer, not the Watchdog, so it waits on the same object the
  // destructor signals.
  state_->thread = std::thread([state = state_, limit, what = std::move(what)] {
    std::unique_lock lock(state->mutex);
    // wait_for with a predicate returns false only when the limit passed with done still unset.
    // The message is then flushed by hand, because _Exit ends the process at once with status 3,
    // running no exit handlers and need not flush streams.
    if (!state->disarmed.wait_for(lock, limit, [state] { return state->done; })) {
      std::fprintf(stderr, "watchdog: %s still running after %lld s; giving up\n", what.c_str(),
                   static_cast<long long>(limit.count()));
      std::fflush(stderr);
      std::_Exit(3);
    }
  });
}

Watchdog::~Watchdog() {
  {
    // done is set under the lock, so the thread cannot miss it between checking the predicate and
    // starting to wait.
    std::lock_guard lock(state_->mutex);
    state_->done = true;
  }
  state_->disarmed.notify_all();
  // The thread is joined before State is deleted, so the thread never touches freed memory.
  state_->thread.join();
  delete state_;
}

// Lists every dialog, hidden ones included, with its title converted to Windows-1252 bytes.
std::vector<OpenDialog> open_dialogs() {
  std::vector<OpenDialog> result;
  for (DialogWindow *dialog : dialogs_in_opening_order()) {
    result.push_back(OpenDialog{dialog->handle(), dialog->template_number(),
                                to_1252(dialog->windowTitle()).toStdString(), dialog->isVisible()});
  }
  return result;
}

// Returns the most recently opened dialog that is visible, or null when none is.
HWND top_dialog() {
  const std::vector<DialogWindow *> dialogs = dialogs_in_opening_order();
  for (auto it = dialogs.rbegin(); it != dialogs.rend(); ++it) {
    if ((*it)->isVisible()) {
      return (*it)->handle();
    }
  }
  return nullptr;
}

// When several visible dialogs share a template, the one opened last wins.
HWND find_dialog(int template_number) {
  const std::vector<DialogWindow *> dialogs = dialogs_in_opening_order();
  for (auto it = dialogs.rbegin(); it != dialogs.rend(); ++it) {
    if ((*it)->isVisible() && (*it)->template_number() == template_number) {
      return (*it)->handle();
    }
  }
  return nullptr;
}

// Stands for the window manager's refusal of input. The result is false for a dialog that is
// missing, hidden, disabled or already ended, that owns a visible message box, or that is the
// parent of a visible modal dialog.
bool accepts_input(HWND handle) {
  DialogWindow *dialog = dialog_from(handle);
  if (!dialog || !dialog->isVisible() || !dialog->isEnabled() || dialog->ended()) {
    return false;
  }
  for (const OpenBox &box : open_boxes()) {
    if (box.owner == handle && box.box && box.box->isVisible()) {
      return false;
    }
  }
  for (DialogWindow *other : dialogs_in_opening_order()) {
    if (other->parentWidget() == dialog && other->modal() && other->isVisible()) {
      return false;
    }
  }
  return true;
}

namespace {
// A caption needs the title hint and no frameless hint, and a close box needs a caption. Example:
// Window|WindowTitleHint without CustomizeWindowHint gives a caption and a minimise or maximise
// box, but no close box.
Frame frame_from(Qt::WindowFlags flags) {
  Frame frame;
  frame.caption = !(flags & Qt::FramelessWindowHint) && (flags & Qt::WindowTitleHint);
  frame.close_box = frame.caption && (flags & Qt::WindowCloseButtonHint);
  // Without the customising hint, the window manager decorates as it likes.
  frame.minimise_or_maximise_box =
      frame.caption && (!(flags & Qt::CustomizeWindowHint) ||
                        (flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
  return frame;
}
} // namespace

Frame frame_of(HWND handle) {
  const DialogWindow *dialog = dialog_from(handle);
  return dialog ? frame_from(dialog->windowFlags()) : Frame{};
}

// Returns the client area on screen: its top-left corner mapped to global coordinates, with the
// dialog's size. An unknown handle gives an empty Rect.
Rect client_rect(HWND handle) {
  const DialogWindow *dialog = dialog_from(handle);
  if (!dialog) {
    return {};
  }
  return to_rect(QRect(dialog->mapToGlobal(QPoint(0, 0)), dialog->size()));
}

// A button's rectangle is that of its edge, which holds it.
Rect outer_rect(const DialogWindow *dialog, const DialogControl &control) {
  // A control placed directly on the dialog is measured itself. Any other control is measured by
  // its parent, the edge that holds it.
  QWidget *outer =
      control.widget->parentWidget() == dialog ? control.widget : control.widget->parentWidget();
  return to_rect(outer->geometry());
}

Rect control_rect(HWND handle, int control) {
  const DialogWindow *dialog = dialog_from(handle);
  const DialogControl *found = dialog ? dialog->control(control) : nullptr;
  return found ? outer_rect(dialog, *found) : Rect{};
}

// Returns one rectangle per control, in the order of dialog->controls(), each in dialog
// coordinates.
std::vector<Rect> control_rects(HWND handle) {
  const DialogWindow *dialog = dialog_from(handle);
  std::vector<Rect> result;
  if (dialog) {
    for (const DialogControl &control : dialog->controls()) {
      result.push_back(outer_rect(dialog, control));
    }
  }
  return result;
}

BaseUnits base_units(HWND handle) {
  const DialogWindow *dialog = dialog_from(handle);
  return dialog ? BaseUnits{dialog->dialog_font().base_x, dialog->dialog_font().base_y}
                : BaseUnits{};
}

// Clicks at the control's aim point after bringing the dialog forward. False when the dialog or
// control is not shown.
bool click(HWND handle, int control) {
  const Reach reach = reach_control(handle, control);
  if (!reach) {
    return false;
  }
  click_in(reach, reach.in_control(aim_point(*reach.control)));
  return true;
}

bool double_click(HWND handle, int control) {
  const Reach reach = reach_control(handle, control);
  if (!reach) {
    return false;
  }
  bring_forward(reach.dialog);
  // Press, release, press again soon (the double click), release.
  QTest::mouseDClick(reach.window, Qt::LeftButton, Qt::NoModifier,
                     reach.in_control(aim_point(*reach.control)));
  return true;
}

// x and y are in the dialog window's coordinates, not a control's.
bool click_at(HWND handle, int x, int y) {
  const Reach reach = reach_dialog(handle);
  if (!reach) {
    return false;
  }
  click_in(reach, QPoint(x, y));
  return true;
}

// The pointer moves in four steps with integer division: dx 10 moves by 2, 5, 7 and then 10. Each
// point is kept in global coordinates and mapped again at every move, as the window may follow the
// drag.
bool drag(HWND handle, int x, int y, int dx, int dy) {
  const Reach reach = reach_dialog(handle);
  if (!reach) {
    return false;
  }
  bring_forward(reach.dialog);
  QWindow *window = reach.window;
  QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, QPoint(x, y));
  // The positions are in the window's coordinates as they were at the press;
  // the window moves under the mouse meanwhile.
  const QPoint start_global = window->mapToGlobal(QPoint(x, y));
  constexpr int kSteps = 4;
  for (int i = 1; i <= kSteps; ++i) {
    const QPoint global = start_global + QPoint(dx * i / kSteps, dy * i / kSteps);
    QTest::mouseMove(window, window->mapFromGlobal(global));
  }
  QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier,
                      window->mapFromGlobal(start_global + QPoint(dx, dy)));
  return true;
}

namespace {
QPoint g_held_at; // where the pointer is while press_at's button is down
} // namespace

// Leaves the button down. move_held_to and release_held finish the gesture, and the release lands
// at the last point held.
bool press_at(HWND handle, int x, int y) {
  const Reach reach = reach_dialog(handle);
  if (!reach) {
    return false;
  }
  bring_forward(reach.dialog);
  g_held_at = QPoint(x, y);
  QTest::mousePress(reach.window, Qt::LeftButton, Qt::NoModifier, g_held_at);
  return true;
}

// Does not bring the window forward again; it moves the held pointer only.
bool move_held_to(HWND handle, int x, int y) {
  QWindow *window = window_of(dialog_from(handle));
  if (!window) {
    return false;
  }
  g_held_at = QPoint(x, y);
  QTest::mouseMove(window, g_held_at);
  return true;
}

bool release_held(HWND handle) {
  QWindow *window = window_of(dialog_from(handle));
  if (!window) {
    return false;
  }
  QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, g_held_at);
  return true;
}

// Keys go to the window, and Qt hands them to its focused widget. Shift+Tab is sent as Key_Backtab
// with Shift, the way Qt reports it. Every Key value is handled, so a shown dialog gives true.
bool press_key(HWND handle, Key key) {
  DialogWindow *dialog = dialog_from(handle);
  QWindow *window = window_of(dialog);
  if (!window) {
    return false;
  }
  switch (key) {
  case Key::enter:
    QTest::keyClick(window, Qt::Key_Return);
    break;
  case Key::escape:
    QTest::keyClick(window, Qt::Key_Escape);
    break;
  case Key::tab:
    QTest::keyClick(window, Qt::Key_Tab);
    break;
  case Key::shift_tab:
    QTest::keyClick(window, Qt::Key_Backtab, Qt::ShiftModifier);
    break;
  case Key::space:
    QTest::keyClick(window, Qt::Key_Space, Qt::NoModifier);
    break;
  case Key::menu:
    QTest::keyClick(window, Qt::Key_Menu, Qt::NoModifier);
    break;
  case Key::shift_f10:
    QTest::keyClick(window, Qt::Key_F10, Qt::ShiftModifier);
    break;
  case Key::ctrl_o:
    QTest::keyClick(window, Qt::Key_O, Qt::ControlModifier);
    break;
  case Key::ctrl_s:
    QTest::keyClick(window, Qt::Key_S, Qt::ControlModifier);
    break;
  case Key::m:
    QTest::keyClick(window, Qt::Key_M, Qt::NoModifier);
    break;
  case Key::f1:
    QTest::keyClick(window, Qt::Key_F1, Qt::NoModifier);
    break;
  }
  return true;
}

// Works only on a Field. Characters arrive as Windows-1252 bytes and are decoded before being
// sent.
bool type_text(HWND handle, int control, const std::string &text_1252) {
  const Reach reach = reach_control(handle, control);
  if (!reach || !dynamic_cast<const Field *>(reach.control->widget)) {
    return false;
  }
  // Into the end of the text, as a user clicks at the field's right part.
  const QWidget *field = reach.control->widget;
  click_in(reach, reach.in_control(QPoint(field->width() - 2, field->height() / 2)));
  QWindow *window = reach.window;
  const QString text = from_1252(QByteArray::fromStdString(text_1252));
  for (const QChar character : text) {
    const QString one(character);
    // Each character goes as a press and a release carrying its text. The key code is that of the
    // upper-case letter for printable ASCII and Key_unknown otherwise: 'a' goes as Key_A with text
    // "a", 'é' as Key_unknown with text "é".
    const ushort code = character.toUpper().unicode();
    const Qt::Key key = code >= 0x20 && code < 0x7F ? Qt::Key(code) : Qt::Key_unknown;
    QTest::sendKeyEvent(QTest::Press, window, key, one, Qt::NoModifier);
    QTest::sendKeyEvent(QTest::Release, window, key, one, Qt::NoModifier);
  }
  return true;
}

// Returns Windows-1252 bytes. control_text_utf8 returns the same text as UTF-8. Both give an empty
// string when the dialog has no such item.
std::string control_text(HWND handle, int control) {
  const HWND item = GetDlgItem(handle, control);
  return item ? to_1252(window_text(item)).toStdString() : std::string();
}

std::string control_text_utf8(HWND handle, int control) {
  const HWND item = GetDlgItem(handle, control);
  return item ? window_text(item).toStdString() : std::string();
}

void use_keyboard_layout(const char *xkb_layout) { ::use_keyboard_layout(xkb_layout); }

// False unless the control is a Label and that label reports its text fully shown.
bool text_shown_whole(HWND handle, int control) {
  const DialogWindow *dialog = dialog_from(handle);
  const DialogControl *found = dialog ? dialog->control(control) : nullptr;
  const auto *label = found ? dynamic_cast<const Label *>(found->widget) : nullptr;
  return label && label->shown_whole();
}

namespace {
// The control's accessible interface; the dialog's own for control 0.
QAccessibleInterface *accessible_of(HWND handle, int control) {
  DialogWindow *dialog = dialog_from(handle);
  // Control 0 asks for the dialog itself, as drop_files does.
  if (dialog && control == 0) {
    return QAccessible::queryAccessibleInterface(dialog);
  }
  const DialogControl *found = dialog ? dialog->control(control) : nullptr;
  return found ? QAccessible::queryAccessibleInterface(found->widget) : nullptr;
}

std::string accessible_text(HWND handle, int control, QAccessible::Text kind) {
  QAccessibleInterface *accessible = accessible_of(handle, control);
  return accessible ? accessible->text(kind).toStdString() : std::string();
}
} // namespace

std::string accessible_name(HWND handle, int control) {
  return accessible_text(handle, control, QAccessible::Name);
}

std::string accessible_description(HWND handle, int control) {
  return accessible_text(handle, control, QAccessible::Description);
}

bool accessible_is_dialog(HWND handle, int control) {
  QAccessibleInterface *accessible = accessible_of(handle, control);
  return accessible && accessible->role() == QAccessible::Dialog;
}

bool accessible_is_graphic(HWND handle, int control) {
  QAccessibleInterface *accessible = accessible_of(handle, control);
  return accessible && accessible->role() == QAccessible::Graphic;
}

std::vector<std::string> accessible_table(HWND handle, int control) {
  QAccessibleInterface *accessible = accessible_of(handle, control);
  QAccessibleTableInterface *table = accessible ? accessible->tableInterface() : nullptr;
  // Empty unless the control's role is Table and it has a table interface.
  if (!table || accessible->role() != QAccessible::Table) {
    return {};
  }
  // The first line holds the column headings and each further line one row, cells joined with " |
  // ". A missing cell gives an empty text.
  const auto joined = [](const QStringList &cells) { return cells.join(" | ").toStdString(); };
  std::vector<std::string> lines;
  QStringList headings;
  for (int column = 0; column < table->columnCount(); ++column) {
    headings << table->columnDescription(column);
  }
  lines.push_back(joined(headings));
  for (int row = 0; row < table->rowCount(); ++row) {
    QStringList cells;
    for (int column = 0; column < table->columnCount(); ++column) {
      QAccessibleInterface *cell = table->cellAt(row, column);
      cells << (cell ? cell->text(QAccessible::Name) : QString());
    }
    lines.push_back(joined(cells));
  }
  return lines;
}

// Returns 0 when the handle names no dialog, or when no control of the dialog has the focus.
int focused_control(HWND handle) {
  const DialogWindow *dialog = dialog_from(handle);
  if (!dialog) {
    return 0;
  }
  const DialogControl *found = dialog->control_of(dialog->focusWidget());
  return found ? found->id : 0;
}

// true means the close was asked for, not that the dialog closed.
bool close_dialog(HWND handle) {
  DialogWindow *dialog = dialog_from(handle);
  QWindow *window = window_of(dialog);
  if (!window) {
    return false;
  }
  // As from the window system: refused while a modal window blocks the dialog.
  window->close();
  return true;
}

// Boxes whose QMessageBox no longer exists are skipped. The rectangle is the box's client area on
// screen.
std::vector<OpenMessageBox> open_message_boxes() {
  std::vector<OpenMessageBox> result;
  for (const OpenBox &box : open_boxes()) {
    if (box.box) {
      result.push_back(
          OpenMessageBox{box.owner, box.text.toStdString(), box.caption.toStdString(),
                         frame_from(box.box->windowFlags()),
                         to_rect(QRect(box.box->mapToGlobal(QPoint(0, 0)), box.box->size())),
                         box.box->isVisible()});
    }
  }
  return result;
}

// Acts only on the most recent box, and only by clicking its OK button. A box without one gives
// false.
bool dismiss_message_box() {
  const std::vector<OpenBox> &boxes = open_boxes();
  if (boxes.empty() || !boxes.back().box) {
    return false;
  }
  QMessageBox *box = boxes.back().box;
  QAbstractButton *ok = box->button(QMessageBox::Ok);
  QWindow *window = box->windowHandle();
  if (!ok || !window) {
    return false;
  }
  box->activateWindow();
  QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, ok->mapTo(box, ok->rect().center()));
  return true;
}

bool right_click_at(HWND handle, int x, int y) {
  const Reach reach = reach_dialog(handle);
  if (!reach) {
    return false;
  }
  click_in(reach, QPoint(x, y), Qt::RightButton);
  return true;
}

// Reports whether any tooltip is visible once events have been processed, not which control it
// belongs to.
bool show_tooltip(HWND handle, int control) {
  const Reach reach = reach_control(handle, control);
  if (!reach) {
    return false;
  }
  rest_mouse_on(reach);
  process_events();
  return QToolTip::isVisible();
}

// The tip is found among the top-level widgets by its class name, and when several are shown the
// last one listed wins. The picture spans both areas on screen, white where neither covers: a
// dialog at (100,100) sized 200×100 and a tip at (250,180) sized 80×30 give 230×110.
bool grab_dialog_with_tooltip(HWND handle, const std::string &png_path) {
  DialogWindow *dialog = dialog_from(handle);
  QWidget *tip = nullptr;
  for (QWidget *window : QApplication::topLevelWidgets()) {
    if (window->isVisible() && window->inherits("QTipLabel")) {
      tip = window;
    }
  }
  if (!dialog || !tip) {
    return false;
  }
  process_events();
  const QRect dialog_area(dialog->mapToGlobal(QPoint(0, 0)), dialog->size());
  const QRect tip_area = tip->frameGeometry();
  const QRect whole = dialog_area.united(tip_area);
  QPixmap picture(whole.size());
  picture.fill(Qt::white);
  QPainter painter(&picture);
  painter.drawPixmap(dialog_area.topLeft() - whole.topLeft(), dialog->grab());
  painter.drawPixmap(tip_area.topLeft() - whole.topLeft(), tip->grab());
  painter.end();
  return picture.save(QString::fromStdString(png_path), "PNG");
}

std::string hover_tooltip(HWND handle, int control) {
  const Reach reach = reach_control(handle, control);
  if (!reach) {
    return {};
  }
  rest_mouse_on(reach);
  // The text is read straight after the help event, with no event processing in between.
  const std::string shown = QToolTip::isVisible() ? QToolTip::text().toStdString() : std::string();
  // Gone before the next hover, which must not read this one.
  QToolTip::hideText();
  wait_until([] { return !QToolTip::isVisible(); });
  return shown;
}

// The index must lie in 0..count-1. activated is emitted by hand because setCurrentIndex alone
// does not emit it, and handlers of the user's choice listen to activated.
bool select_list_item(HWND handle, int control, int index) {
  const Reach reach = reach_control(handle, control);
  auto *list = reach ? dynamic_cast<DropDownList *>(reach.control->widget) : nullptr;
  if (!list || index < 0 || index >= list->count()) {
    return false;
  }
  bring_forward(reach.dialog);
  list->setFocus(Qt::MouseFocusReason);
  // What picking the item from the opened list amounts to.
  list->setCurrentIndex(index);
  emit list->activated(index);
  return true;
}

// Only an enabled slider that is shown. The position is passed as given, and QAbstractSlider
// bounds it to the slider's range.
bool slide_to(HWND handle, int control, int position) {
  DialogWindow *dialog = dialog_from(handle);
  const DialogControl *found = visible_control(dialog, control);
  auto *slider = found ? dynamic_cast<Slider *>(found->widget) : nullptr;
  if (!slider || !slider->isEnabled()) {
    return false;
  }
  bring_forward(dialog);
  slider->setFocus(Qt::MouseFocusReason);
  // What dragging the thumb there and letting it go amounts to.
  slider->setSliderDown(true);
  slider->setSliderPosition(position);
  slider->setSliderDown(false);
  return true;
}

bool key_at(HWND handle, int scan_code, bool down, bool repeat) {
  DialogWindow *dialog = dialog_from(handle);
  QWindow *window = window_of(dialog);
  if (!window) {
    return false;
  }
  // The window system's key code: the kernel's number (the scan code) plus 8.
  QKeyEvent event(down ? QEvent::KeyPress : QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier,
                  quint32(scan_code + 8), 0, 0, QString(), repeat);
  QCoreApplication::sendEvent(window, &event);
  return true;
}

// False for an unknown window or id, or for a timer that has stopped.
bool timer_running(HWND window, UINT_PTR id) {
  const QTimer *timer = window_timer(window, id);
  return timer && timer->isActive();
}

bool control_enabled(HWND handle, int control) {
  const DialogWindow *dialog = dialog_from(handle);
  const DialogControl *found = dialog ? dialog->control(control) : nullptr;
  return found && found->widget->isEnabled();
}

namespace {
// Returns the most recently opened menu that is still visible. Entries whose menu was destroyed
// are null and skipped.
QMenu *top_menu() {
  const std::vector<QPointer<QMenu>> &menus = open_menus();
  for (auto it = menus.rbegin(); it != menus.rend(); ++it) {
    if (*it && (*it)->isVisible()) {
      return *it;
    }
  }
  return nullptr;
}

QFileDialog *top_file_dialog() {
  const std::vector<QPointer<QFileDialog>> &dialogs = open_file_dialogs();
  for (auto it = dialogs.rbegin(); it != dialogs.rend(); ++it) {
    if (*it && (*it)->isVisible()) {
      return *it;
    }
  }
  return nullptr;
}
} // namespace

// Separators are left out. Each text is given as the action holds it.
std::vector<std::string> menu_items() {
  std::vector<std::string> items;
  if (QMenu *menu = top_menu()) {
    for (QAction *action : menu->actions()) {
      if (!action->isSeparator()) {
        items.push_back(action->text().toStdString());
      }
    }
  }
  return items;
}

// The text must match the action's full text exactly, so a search finds the first item that
// matches.
std::optional<MenuItemLook> menu_item_look(const std::string &utf8_text) {
  if (QMenu *menu = top_menu()) {
    for (QAction *action : menu->actions()) {
      if (action->text().toStdString() == utf8_text) {
        return MenuItemLook{action->isEnabled(), action->isChecked()};
      }
    }
  }
  return std::nullopt;
}

// Clicks the centre of the first item with that text, in the menu's own window. False when no menu
// is visible or no item matches.
bool choose_menu_item(const std::string &utf8_text) {
  QMenu *menu = top_menu();
  QWindow *window = menu ? menu->windowHandle() : nullptr;
  if (!window) {
    return false;
  }
  for (QAction *action : menu->actions()) {
    if (action->text().toStdString() != utf8_text) {
      continue;
    }
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier,
                      menu->actionGeometry(action).center());
    return true;
  }
  return false;
}

bool dismiss_menu() {
  QMenu *menu = top_menu();
  QWindow *window = menu ? menu->windowHandle() : nullptr;
  if (!window) {
    return false;
  }
  QTest::keyClick(window, Qt::Key_Escape);
  return true;
}

bool save_dialog_open() { return top_file_dialog() != nullptr; }

// type is the filter's position counting from 0. filterSelected is emitted by hand so the dialog's
// suffix handler runs as if the user had picked the type. The name field is looked up by its
// object name, and selectFile stands in when it is absent.
bool save_as(const std::string &path_utf8, int type) {
  QFileDialog *dialog = top_file_dialog();
  if (!dialog) {
    return false;
  }
  const QStringList filters = dialog->nameFilters();
  if (type < 0 || type >= filters.size()) {
    return false;
  }
  dialog->selectNameFilter(filters[type]);
  emit dialog->filterSelected(filters[type]);
  const QFileInfo path(QString::fromStdString(path_utf8));
  dialog->setDirectory(path.absolutePath());
  // Typed into the name field, as a user does, then the button.
  if (auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))) {
    name->setText(path.fileName());
  } else {
    dialog->selectFile(path.fileName());
  }
  static_cast<QDialog *>(dialog)->accept(); // QFileDialog's own, which checks the name
  return true;
}

// Refuses a save dialog. Only a dialog in open mode takes a path here.
bool open_file(const std::string &path_utf8) {
  QFileDialog *dialog = top_file_dialog();
  if (!dialog || dialog->acceptMode() != QFileDialog::AcceptOpen) {
    return false;
  }
  const QFileInfo path(QString::fromStdString(path_utf8));
  dialog->setDirectory(path.absolutePath());
  if (auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))) {
    name->setText(path.fileName());
  } else {
    dialog->selectFile(path.fileName());
  }
  static_cast<QDialog *>(dialog)->accept(); // QFileDialog's own, which checks the file
  return true;
}

// Control 0 drops onto the dialog itself. Both events go to the target's centre, and the drop is
// sent only after the enter event was accepted. true means the drop was accepted too.
bool drop_files(HWND handle, int control, const std::vector<std::string> &paths_utf8) {
  DialogWindow *dialog = dialog_from(handle);
  if (!dialog) {
    return false;
  }
  QWidget *target = dialog;
  if (control != 0) {
    const DialogControl *found = dialog->control(control);
    if (!found) {
      return false;
    }
    target = found->widget;
  }
  QMimeData data;
  QList<QUrl> urls;
  for (const std::string &path : paths_utf8) {
    urls << QUrl::fromLocalFile(QString::fromStdString(path));
  }
  data.setUrls(urls);
  const QPointF at = QPointF(target->rect().center());
  QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::NoButton, Qt::NoModifier);
  QCoreApplication::sendEvent(target, &enter);
  if (!enter.isAccepted()) {
    return false;
  }
  QDropEvent drop(at, Qt::CopyAction, &data, Qt::NoButton, Qt::NoModifier);
  QCoreApplication::sendEvent(target, &drop);
  return drop.isAccepted();
}

// reject ends the dialog's loop through finished, so ask_path returns an empty path.
bool cancel_save() {
  QFileDialog *dialog = top_file_dialog();
  if (!dialog) {
    return false;
  }
  dialog->reject();
  return true;
}

bool replace_question_open() {
  const std::vector<QPointer<QMessageBox>> &questions = open_replace_questions();
  return !questions.empty() && questions.back() && questions.back()->isVisible();
}

// Clicks the first button with the Yes role, or the No role, by mouse. The box then emits
// finished, which ends the question's loop.
bool answer_replace(bool replace) {
  const std::vector<QPointer<QMessageBox>> &questions = open_replace_questions();
  if (questions.empty() || !questions.back() || !questions.back()->isVisible()) {
    return false;
  }
  QMessageBox *question = questions.back();
  for (QAbstractButton *button : question->buttons()) {
    if (question->buttonRole(button) == (replace ? QMessageBox::YesRole : QMessageBox::NoRole)) {
      QTest::mouseClick(button, Qt::LeftButton);
      return true;
    }
  }
  return false;
}

// Brings Qt up first, because the clipboard needs an application.
std::string clipboard_text() {
  ensure_qt_session();
  return QGuiApplication::clipboard()->text().toStdString();
}

bool grab_dialog(HWND handle, const std::string &png_path) {
  DialogWindow *dialog = dialog_from(handle);
  if (!dialog) {
    return false;
  }
  return dialog->grab().save(QString::fromStdString(png_path), "PNG");
}

// index is the position in the dialog's controls(), not a control number.
bool grab_control(HWND handle, std::size_t index, const std::string &png_path) {
  DialogWindow *dialog = dialog_from(handle);
  if (!dialog || index >= dialog->controls().size()) {
    return false;
  }
  return dialog->controls()[index].widget->grab().save(QString::fromStdString(png_path), "PNG");
}

} // namespace platform_testing

namespace platform_testing {
namespace {
// Holds the paths ShellExecuteW was asked to open since the last forget_opened_documents, in UTF-8
// and in order.
std::vector<std::string> &documents() {
  static std::vector<std::string> list;
  return list;
}

bool record_document(const std::wstring &path) {
  documents().push_back(QString::fromStdWString(path).toStdString());
  return true;
}

// Any process with the test driver records documents from its start.
const bool g_recording = (set_document_opener(record_document), true);
} // namespace

// Returns a copy, so later recordings do not change a result already taken.
std::vector<std::string> opened_documents() { return documents(); }
void forget_opened_documents() { documents().clear(); }
} // namespace platform_testing
