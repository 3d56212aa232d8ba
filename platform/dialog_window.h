#pragma once

// A dialog built from its template: the window, its controls in template
// order, and the procedure every message goes to. The dialog manager's part
// lives here too: keys, focus, commands, the close box, and the defaults for
// the messages a procedure leaves alone (returns FALSE for).

#include "control_site.h"
#include "dialog_units.h"
#include "resfile/dialog_template.h"
#include "win32_ui.h"

#include <QPoint>
#include <QWidget>

#include <utility>
#include <vector>

class QEventLoop;

// A modal dialog blocks its owner while its own loop runs; a modeless one
// (a tool window) runs in the loop of whatever dialog is current, beside its
// owner, until it is destroyed.
enum class Modality { modal, modeless };

class DialogWindow : public QWidget {
public:
  DialogWindow(int template_number, const res::DialogTemplate &dialog_template, DLGPROC procedure,
               QWidget *owner, Modality modality = Modality::modal);
  ~DialogWindow() override;

  HWND handle() const { return handle_; }
  int template_number() const { return template_number_; }
  const DialogFont &dialog_font() const { return font_; }
  const std::vector<DialogControl> &controls() const { return controls_; }

  // Gives the message to the procedure; if it returns FALSE, the dialog
  // manager's default handling follows.
  LRESULT send(UINT message, WPARAM wparam, LPARAM lparam);
  // DWLP_MSGRESULT: what send() gives back for a message the procedure handled.
  LONG_PTR set_message_result(LONG_PTR value) { return std::exchange(message_result_, value); }
  void command(int control, WORD code);

  const DialogControl *control(int id) const;
  const DialogControl *control_of(const QWidget *widget) const;

  void focus_first_tab_stop();
  // Shows the dialog and runs its loop until EndDialog; at once if ended
  // already (during WM_INITDIALOG).
  void run_modal_loop();
  void end(INT_PTR result);
  bool ended() const { return ended_; }
  bool modal() const { return modality_ == Modality::modal; }
  // Whether the template asks for the dialog to show as soon as it is made.
  bool template_visible() const { return template_visible_; }
  // A dialog with a sizing frame asks its procedure how small it may become
  // (WM_GETMINMAXINFO), once WM_INITDIALOG has set it up; the template's
  // size unless the procedure says otherwise.
  void ask_size_limits();
  // Shows a modeless dialog on top, with the keyboard.
  void show_modeless();
  // Ends a modeless dialog: its owned dialogs first, then WM_DESTROY to its
  // procedure; its handle is dead at once, the window goes with the event.
  void destroy();
  // Destroys the modeless dialogs this one owns (at its own end).
  void destroy_owned();
  INT_PTR result() const { return result_; }

protected:
  void paintEvent(QPaintEvent *event) override;
  void keyPressEvent(QKeyEvent *event) override;
  void closeEvent(QCloseEvent *event) override;
  void contextMenuEvent(QContextMenuEvent *event) override;
  void mousePressEvent(QMouseEvent *event) override;
  void mouseMoveEvent(QMouseEvent *event) override;
  void mouseReleaseEvent(QMouseEvent *event) override;
  void resizeEvent(QResizeEvent *event) override;
  bool event(QEvent *event) override;

private:
  void build_controls(const res::DialogTemplate &dialog_template);
  void place(const res::DialogTemplate &dialog_template);
  LRESULT default_handling(UINT message, WPARAM wparam, LPARAM lparam);
  LRESULT send_scale_change(WPARAM wparam, LPARAM lparam);
  void start_move();
  void ask_context_menu(LPARAM where);
  // F1: WM_HELP to the procedure, about the control with the focus.
  void ask_help();
  void set_icon(WPARAM kind, HICON icon);
  // WM_DPICHANGED when the window's screen, its scale or its pixel ratio is
  // not the one it was shown at, as the system says it when a window moves
  // to a monitor of another scale.
  void follow_screen();
  void watch_screen();

  HWND handle_ = nullptr;
  int template_number_ = 0;
  DLGPROC procedure_ = nullptr;
  Modality modality_ = Modality::modal;
  bool destroyed_ = false;
  bool template_visible_ = false;
  bool resizable_ = false; // WS_THICKFRAME
  DialogFont font_;
  HFONT font_handle_ = nullptr; // the dialog font as WM_GETFONT gives it, made when first asked
  int shown_dpi_ = 0;           // as the program sees it: 96 at the primary screen's scale
  qreal shown_ratio_ = 0;
  QMetaObject::Connection screen_watch_;
  std::vector<DialogControl> controls_;
  QEventLoop *loop_ = nullptr;
  bool ended_ = false;
  INT_PTR result_ = 0;
  LONG_PTR message_result_ = 0;
  // Moving the window by hand where the window system cannot.
  bool following_mouse_ = false;
  QPoint press_global_;
  QPoint press_window_position_;
  HICON small_icon_ = nullptr;
  HICON big_icon_ = nullptr;
};
