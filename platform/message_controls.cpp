#include "message_controls.h"

#include "handles.h"
#include "key_messages.h"
#include "resfile/window_styles.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QScrollBar>
#include <QTextBlock>
#include <QWheelEvent>

#include <map>

namespace {

bool is_dialog_key(const QKeyEvent *event) {
  return event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter ||
         event->key() == Qt::Key_Escape;
}

std::map<QString, WNDPROC> &classes() {
  static std::map<QString, WNDPROC> table;
  return table;
}

QString class_key(const QString &name) { return name.toLower(); }

// The keys a dialog keeps for itself, whatever control has the focus.
bool is_dialog_own_key(const QKeyEvent *event) {
  return is_dialog_key(event) || event->key() == Qt::Key_Menu || event->key() == Qt::Key_F10 ||
         event->key() == Qt::Key_F1;
}

Qt::FocusPolicy tab_stop_focus(std::uint32_t control_style) {
  return control_style & style::kTabStop ? Qt::StrongFocus : Qt::ClickFocus;
}

} // namespace

DropDownList::DropDownList(std::function<void(WORD code)> notify, QWidget *parent)
    : QComboBox(parent) {
  setEditable(false);
  connect(this, &QComboBox::activated, this,
          [notify = std::move(notify)](int) { notify(CBN_SELCHANGE); });
}

void DropDownList::keyPressEvent(QKeyEvent *event) {
  if (is_dialog_key(event)) {
    event->ignore();
    return;
  }
  QComboBox::keyPressEvent(event);
}

LRESULT DropDownList::window_message(UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
  case CB_ADDSTRING: {
    const auto *text = reinterpret_cast<LPCWSTR>(lparam);
    if (!text) {
      return CB_ERR;
    }
    addItem(QString::fromWCharArray(text));
    return count() - 1;
  }
  case CB_SETCURSEL: {
    const int index = int(wparam);
    QSignalBlocker quiet(this);
    if (index < 0 || index >= count()) {
      setCurrentIndex(-1);
      return CB_ERR;
    }
    setCurrentIndex(index);
    return index;
  }
  case CB_GETCURSEL:
    return currentIndex() < 0 ? CB_ERR : currentIndex();
  case CB_GETCOUNT:
    return count();
  case CB_RESETCONTENT: {
    QSignalBlocker quiet(this);
    clear();
    return 0;
  }
  // A drop-down list's text is its chosen string; what WM_SETTEXT gives it
  // is only its window's text, as the system's list keeps it.
  case WM_GETTEXT:
    return copy_text_out(currentText(), wparam, lparam);
  case WM_GETTEXTLENGTH:
    return text_length(currentText());
  }
  return default_window_message(this, message, wparam, lparam);
}

TextBox::TextBox(const QString &text, bool read_only, QWidget *parent)
    : QPlainTextEdit(text, parent) {
  setReadOnly(read_only);
  // Tab moves to the next control, as in the system's edit control.
  setTabChangesFocus(true);
}

void TextBox::set_text(const QString &text) {
  QString shown = text;
  shown.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  setPlainText(shown);
  // Every line laid out now, wrapped ones counted, so that the scroll bar
  // counts lines as the system's edit does (Qt counts a block not yet laid
  // out as one line).
  for (QTextBlock block = document()->firstBlock(); block.isValid(); block = block.next()) {
    document()->documentLayout()->blockBoundingRect(block);
  }
  // A new text shows from its first line, as the system's edit shows it.
  verticalScrollBar()->setValue(0);
}

LRESULT TextBox::window_message(UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
  case WM_GETTEXT:
    return copy_text_out(text(), wparam, lparam);
  case WM_GETTEXTLENGTH:
    return text_length(text());
  case WM_SETTEXT:
    set_text(text_in(lparam));
    return TRUE;
  case EM_GETFIRSTVISIBLELINE:
    // The plain text edit scrolls by lines as laid out, wrapped ones
    // counted, as the system's edit counts them.
    return verticalScrollBar()->value();
  case EM_LINESCROLL:
    verticalScrollBar()->setValue(verticalScrollBar()->value() + int(lparam));
    return TRUE;
  }
  return default_window_message(this, message, wparam, lparam);
}

void TextBox::keyPressEvent(QKeyEvent *event) {
  if (is_dialog_key(event)) {
    event->ignore();
    return;
  }
  QPlainTextEdit::keyPressEvent(event);
}

Slider::Slider(std::function<LRESULT(UINT, WPARAM, LPARAM)> to_dialog, QWidget *parent)
    : QSlider(Qt::Horizontal, parent) {
  // The user's moves only: a position the program sets notifies nothing.
  connect(this, &QAbstractSlider::actionTriggered, this, [this, to_dialog](int) {
    // The action's position is the one the slider is about to take.
    to_dialog(WM_HSCROLL, MAKEWPARAM(TB_THUMBTRACK, WORD(sliderPosition())),
              reinterpret_cast<LPARAM>(window_handle_for(this)));
  });
  connect(this, &QAbstractSlider::sliderReleased, this, [this, to_dialog] {
    to_dialog(WM_HSCROLL, MAKEWPARAM(TB_ENDTRACK, 0),
              reinterpret_cast<LPARAM>(window_handle_for(this)));
  });
}

void Slider::keyPressEvent(QKeyEvent *event) {
  if (is_dialog_key(event)) {
    event->ignore();
    return;
  }
  QSlider::keyPressEvent(event);
}

LRESULT Slider::window_message(UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
  case TBM_GETPOS:
    return sliderPosition(); // already where a move being notified takes it
  case TBM_SETPOS: {
    QSignalBlocker quiet(this);
    setValue(int(lparam));
    return 0;
  }
  case TBM_SETRANGE: {
    QSignalBlocker quiet(this);
    setRange(int(LOWORD(WPARAM(lparam))), int(HIWORD(WPARAM(lparam))));
    return 0;
  }
  case TBM_SETPAGESIZE: {
    const int previous = pageStep();
    setPageStep(int(lparam));
    return previous;
  }
  case TBM_SETLINESIZE: {
    const int previous = singleStep();
    setSingleStep(int(lparam));
    return previous;
  }
  }
  return default_window_message(this, message, wparam, lparam);
}

ClassWindow::ClassWindow(WNDPROC procedure, bool takes_focus, QWidget *parent)
    : QWidget(parent), procedure_(procedure), handle_(window_handle_for(this)) {
  // Presses go to the dialog beneath, as the dialog's own surface, unless
  // the window takes the focus.
  setAttribute(Qt::WA_TransparentForMouseEvents, !takes_focus);
  setFocusPolicy(takes_focus ? Qt::StrongFocus : Qt::NoFocus);
}

void ClassWindow::keyPressEvent(QKeyEvent *event) {
  if (is_dialog_own_key(event)) {
    event->ignore();
    return;
  }
  procedure_(handle_, WM_KEYDOWN, virtual_key(event), key_param(event, true));
}

void ClassWindow::keyReleaseEvent(QKeyEvent *event) {
  if (is_dialog_own_key(event)) {
    event->ignore();
    return;
  }
  // The system sends repeated presses, and one release at the end.
  if (!event->isAutoRepeat()) {
    procedure_(handle_, WM_KEYUP, virtual_key(event), key_param(event, false));
  }
}

void ClassWindow::focusInEvent(QFocusEvent *event) {
  QWidget::focusInEvent(event);
  procedure_(handle_, WM_SETFOCUS, 0, 0);
  update();
}

void ClassWindow::focusOutEvent(QFocusEvent *event) {
  QWidget::focusOutEvent(event);
  procedure_(handle_, WM_KILLFOCUS, 0, 0);
  update();
}

namespace {

LPARAM point_param(QPoint at) {
  return LPARAM(WORD(std::int16_t(at.x())) | (UINT_PTR(WORD(std::int16_t(at.y()))) << 16));
}

WORD keys_held(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons) {
  return WORD((buttons & Qt::LeftButton ? MK_LBUTTON : 0) |
              (modifiers & Qt::ShiftModifier ? MK_SHIFT : 0) |
              (modifiers & Qt::ControlModifier ? MK_CONTROL : 0));
}

} // namespace

void ClassWindow::mousePressEvent(QMouseEvent *event) {
  if (event->button() != Qt::LeftButton) {
    return QWidget::mousePressEvent(event);
  }
  procedure_(handle_, WM_LBUTTONDOWN, keys_held(event->modifiers(), event->buttons()),
             point_param(event->position().toPoint()));
}

// Qt follows the pointer over a window only while a button is down: a drag.
void ClassWindow::mouseMoveEvent(QMouseEvent *event) {
  procedure_(handle_, WM_MOUSEMOVE, keys_held(event->modifiers(), event->buttons()),
             point_param(event->position().toPoint()));
}

void ClassWindow::mouseReleaseEvent(QMouseEvent *event) {
  if (event->button() != Qt::LeftButton) {
    return QWidget::mouseReleaseEvent(event);
  }
  procedure_(handle_, WM_LBUTTONUP, keys_held(event->modifiers(), event->buttons()),
             point_param(event->position().toPoint()));
}

void ClassWindow::wheelEvent(QWheelEvent *event) {
  // A mouse's notch turns by 120 eighths of a degree, as the system's does.
  const int turn = event->angleDelta().y() ? event->angleDelta().y() : event->angleDelta().x();
  procedure_(handle_, WM_MOUSEWHEEL,
             MAKEWPARAM(keys_held(event->modifiers(), event->buttons()), WORD(std::int16_t(turn))),
             point_param(event->globalPosition().toPoint()));
}

LRESULT ClassWindow::window_message(UINT message, WPARAM wparam, LPARAM lparam) {
  return procedure_(handle_, message, wparam, lparam);
}

void ClassWindow::paintEvent(QPaintEvent *) {
  paint_class_window(this, [this] { procedure_(handle_, WM_PAINT, 0, 0); });
}

WNDPROC registered_class_procedure(const QString &name) {
  const auto found = classes().find(class_key(name));
  return found == classes().end() ? nullptr : found->second;
}

MadeControl make_drop_down(const ControlSite &site) {
  auto *list = new DropDownList(site.notify, site.dialog);
  // The template's height includes the opened list; the box is one line high.
  list->setGeometry(
      QRect(site.rect.topLeft(), QSize(site.rect.width(), list->sizeHint().height())));
  list->setFocusPolicy(tab_stop_focus(site.item.style));
  return {list, list};
}

MadeControl make_text_box(const ControlSite &site) {
  const res::DialogItem &item = site.item;
  const QString text = QString::fromUtf16(item.text.name.data(), qsizetype(item.text.name.size()));
  auto *box = new TextBox(text, item.style & style::kEsReadOnly, site.dialog);
  box->setVerticalScrollBarPolicy(item.style & style::kVScroll ? Qt::ScrollBarAsNeeded
                                                               : Qt::ScrollBarAlwaysOff);
  box->setHorizontalScrollBarPolicy(item.style & style::kHScroll ? Qt::ScrollBarAsNeeded
                                                                 : Qt::ScrollBarAlwaysOff);
  // Without a horizontal scroll, the system's multi-line edit wraps its lines
  // at word boundaries to its width.
  const bool scrolls_sideways = item.style & (style::kHScroll | style::kEsAutoHScroll);
  box->setLineWrapMode(scrolls_sideways ? QPlainTextEdit::NoWrap : QPlainTextEdit::WidgetWidth);
  box->setGeometry(site.rect);
  box->setFocusPolicy(tab_stop_focus(item.style));
  return {box, box};
}

MadeControl make_class_window(const ControlSite &site, WNDPROC procedure) {
  auto *window = new ClassWindow(procedure, site.item.style & style::kTabStop, site.dialog);
  window->setGeometry(site.rect);
  return {window, window};
}

MadeControl make_slider(const ControlSite &site) {
  auto *slider = new Slider(site.to_dialog, site.dialog);
  slider->setGeometry(site.rect);
  slider->setFocusPolicy(tab_stop_focus(site.item.style));
  slider->setRange(0, 100); // the system's trackbar starts so
  return {slider, slider};
}

ATOM RegisterClassW(const WNDCLASSW *window_class) {
  if (!window_class || !window_class->lpfnWndProc || !window_class->lpszClassName) {
    return 0;
  }
  const QString key = class_key(QString::fromWCharArray(window_class->lpszClassName));
  if (key.isEmpty() || classes().count(key)) {
    return 0; // already registered, as the system answers
  }
  classes()[key] = window_class->lpfnWndProc;
  return ATOM(0xC000 + classes().size());
}

LRESULT DefWindowProcW(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  auto *widget = qobject_cast<QWidget *>(any_window_from(window));
  return widget ? default_window_message(widget, message, wparam, lparam) : 0;
}
