#pragma once

// The controls that keep lists, long texts or a procedure of their own, and
// so are reached through window messages: a drop-down list, a multi-line
// read-only text box, and a window of a class the program registered, which
// its procedure paints. Each answers the messages of its kind.

#include "control_site.h"
#include "win32_ui.h"
#include "window_messages.h"

#include <QComboBox>
#include <QPlainTextEdit>
#include <QSlider>
#include <QWidget>

#include <functional>

// CBS_DROPDOWNLIST: the user picks one of the strings; CBN_SELCHANGE tells
// the dialog. Selections made by the program notify nothing.
class DropDownList : public QComboBox, public WindowMessages {
public:
  DropDownList(std::function<void(WORD code)> notify, QWidget *parent);
  LRESULT window_message(UINT message, WPARAM wparam, LPARAM lparam) override;

protected:
  void keyPressEvent(QKeyEvent *event) override;
};

// An ES_MULTILINE edit: several lines, scroll bars with WS_VSCROLL and
// WS_HSCROLL; lines wrapped at its width unless it scrolls sideways.
class TextBox : public QPlainTextEdit, public WindowMessages {
public:
  TextBox(const QString &text, bool read_only, QWidget *parent);
  QString text() const { return toPlainText(); }
  void set_text(const QString &text);
  LRESULT window_message(UINT message, WPARAM wparam, LPARAM lparam) override;

protected:
  void keyPressEvent(QKeyEvent *event) override;
};

// A trackbar: a horizontal slider whose moves by the user (mouse, arrows,
// Page Up/Down, Home/End) send WM_HSCROLL to the dialog.
class Slider : public QSlider, public WindowMessages {
public:
  Slider(std::function<LRESULT(UINT, WPARAM, LPARAM)> to_dialog, QWidget *parent);
  LRESULT window_message(UINT message, WPARAM wparam, LPARAM lparam) override;

protected:
  void keyPressEvent(QKeyEvent *event) override;
};

// A window of a registered class: its procedure gets WM_PAINT, and the
// messages sent to it. One that is a tab stop takes the focus, by Tab or a
// click, and then gets the keys (WM_KEYDOWN, WM_KEYUP), the clicks and drags
// (WM_LBUTTONDOWN, WM_MOUSEMOVE, WM_LBUTTONUP), the wheel (WM_MOUSEWHEEL) and
// the focus's comings and goings; the keys of the
// dialog itself (Enter, Escape, Tab, the menu keys) still go to the dialog.
class ClassWindow : public QWidget, public WindowMessages {
public:
  ClassWindow(WNDPROC procedure, bool takes_focus, QWidget *parent);
  HWND handle() const { return handle_; }
  LRESULT window_message(UINT message, WPARAM wparam, LPARAM lparam) override;

protected:
  void paintEvent(QPaintEvent *event) override;
  void keyPressEvent(QKeyEvent *event) override;
  void keyReleaseEvent(QKeyEvent *event) override;
  void focusInEvent(QFocusEvent *event) override;
  void focusOutEvent(QFocusEvent *event) override;
  void mousePressEvent(QMouseEvent *event) override;
  void mouseMoveEvent(QMouseEvent *event) override;
  void mouseReleaseEvent(QMouseEvent *event) override;
  void wheelEvent(QWheelEvent *event) override;

private:
  WNDPROC procedure_;
  HWND handle_;
};

MadeControl make_drop_down(const ControlSite &site);
MadeControl make_text_box(const ControlSite &site);
MadeControl make_class_window(const ControlSite &site, WNDPROC procedure);
MadeControl make_slider(const ControlSite &site);

// Runs `paint` as the window's paint event: BeginPaint then draws on it.
void paint_class_window(QWidget *window, const std::function<void()> &paint);

// The procedure of a class registered under that name; nullptr if none.
WNDPROC registered_class_procedure(const QString &name);
