#pragma once

// The controls of a dialog, as their template styles make them. Each reports
// to its dialog through a notification callback carrying the notification
// code; the dialog turns it into WM_COMMAND. Each answers the messages of its
// class, its text among them.

#include "dialog_units.h"
#include "win32.h"
#include "window_messages.h"

#include <QFrame>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QWidget>

#include <functional>

class QPainter;

using Notify = std::function<void(WORD code)>;

// A push button. Enter and Escape are the dialog's keys, never the button's.
class PushButton : public QPushButton, public WindowMessages {
public:
  PushButton(const QString &text, Notify notify, QWidget *parent);
  LRESULT window_message(UINT message, WPARAM wparam, LPARAM lparam) override;

protected:
  void keyPressEvent(QKeyEvent *event) override;
};

// The sunken client edge that a control with WS_EX_CLIENTEDGE has around it.
class ClientEdge : public QFrame {
public:
  explicit ClientEdge(QWidget *parent);
};

// A static text: wrapped at word boundaries, with the system's line height,
// clipped to its rectangle. Presses go through to the dialog.
class Label : public QWidget, public WindowMessages {
public:
  Label(const QString &text, Qt::Alignment alignment, const DialogFont &font, QWidget *parent);
  QString text() const { return text_; }
  void set_text(const QString &text);
  // Every line of the text within the label's height.
  bool shown_whole() const;
  LRESULT window_message(UINT message, WPARAM wparam, LPARAM lparam) override;

protected:
  void paintEvent(QPaintEvent *event) override;

private:
  qreal lay_out(QPainter *painter) const;

  QString text_;
  Qt::Alignment alignment_;
  qreal line_height_; // logical pixels, from the font's device metrics
  qreal ascent_;
};

// A single-line edit field. Without automatic scrolling it refuses keystrokes
// that would make the text wider than the field; text the program writes
// goes in whole. User edits reach `on_user_edit` after EN_UPDATE and EN_CHANGE.
// It takes EM_SETSEL, and says so to WM_GETDLGCODE.
class Field : public QLineEdit, public WindowMessages {
public:
  Field(const QString &text, bool auto_scroll, Notify notify, std::function<void()> on_user_edit,
        QWidget *parent);
  LRESULT window_message(UINT message, WPARAM wparam, LPARAM lparam) override;
  // A text written by the program: no width limit, shown from its start.
  void program_write(const QString &text);
  // The last text that the field accepted.
  const QString &accepted_text() const { return accepted_text_; }
  // Whether the text fits in the visible width of the field.
  bool fits(const QString &text) const;
  void note_refused_keystroke() { refused_ = true; }
  bool program_writing() const { return program_writing_; }

protected:
  void focusInEvent(QFocusEvent *event) override;
  void focusOutEvent(QFocusEvent *event) override;
  void keyPressEvent(QKeyEvent *event) override;

private:
  void on_text_edited(const QString &text);
  void select(int start, int end);

  Notify notify_;
  std::function<void()> on_user_edit_;
  QString accepted_text_;
  bool refused_ = false;
  bool program_writing_ = false;
};

// A static picture at its own size (a bitmap, or an icon at the system's
// icon size). With SS_NOTIFY it reports clicks and double clicks; without,
// presses go through to the dialog.
class Picture : public QWidget, public WindowMessages {
public:
  Picture(const QPixmap &pixmap, bool notify_clicks, Notify notify, QWidget *parent);
  LRESULT window_message(UINT message, WPARAM wparam, LPARAM lparam) override;

protected:
  void paintEvent(QPaintEvent *event) override;
  void mousePressEvent(QMouseEvent *event) override;
  void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
  QPixmap pixmap_;
  Notify notify_;
  bool has_pressed_ = false;
  ulong last_press_time_ = 0;
  QPoint last_press_position_;
};
