#include "message_controls.h"

#include "handles.h"
#include "resfile/window_styles.h"

#include <QKeyEvent>
#include <QPaintEvent>
#include <QScrollBar>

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
    if (!text)
      return CB_ERR;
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
  }
  return 0;
}

TextBox::TextBox(const QString &text, bool read_only, QWidget *parent)
    : QPlainTextEdit(text, parent) {
  setReadOnly(read_only);
  setLineWrapMode(QPlainTextEdit::NoWrap);
  // Tab moves to the next control, as in the system's edit control.
  setTabChangesFocus(true);
}

void TextBox::set_text(const QString &text) {
  QString shown = text;
  shown.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  setPlainText(shown);
}

void TextBox::keyPressEvent(QKeyEvent *event) {
  if (is_dialog_key(event)) {
    event->ignore();
    return;
  }
  QPlainTextEdit::keyPressEvent(event);
}

ClassWindow::ClassWindow(WNDPROC procedure, QWidget *parent)
    : QWidget(parent), procedure_(procedure), handle_(window_handle_for(this)) {
  // Presses go to the dialog beneath, as the dialog's own surface.
  setAttribute(Qt::WA_TransparentForMouseEvents);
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
  return {ControlKind::drop_down, list, list};
}

MadeControl make_text_box(const ControlSite &site) {
  const res::DialogItem &item = site.item;
  const QString text = QString::fromUtf16(item.text.name.data(), qsizetype(item.text.name.size()));
  auto *box = new TextBox(text, item.style & style::kEsReadOnly, site.dialog);
  box->setVerticalScrollBarPolicy(item.style & style::kVScroll ? Qt::ScrollBarAsNeeded
                                                               : Qt::ScrollBarAlwaysOff);
  box->setHorizontalScrollBarPolicy(item.style & style::kHScroll ? Qt::ScrollBarAsNeeded
                                                                 : Qt::ScrollBarAlwaysOff);
  box->setGeometry(site.rect);
  box->setFocusPolicy(tab_stop_focus(item.style));
  return {ControlKind::text_box, box, box};
}

MadeControl make_class_window(const ControlSite &site, WNDPROC procedure) {
  auto *window = new ClassWindow(procedure, site.dialog);
  window->setGeometry(site.rect);
  window->setFocusPolicy(Qt::NoFocus);
  return {ControlKind::class_window, window, window};
}

ATOM RegisterClassW(const WNDCLASSW *window_class) {
  if (!window_class || !window_class->lpfnWndProc || !window_class->lpszClassName)
    return 0;
  const QString key = class_key(QString::fromWCharArray(window_class->lpszClassName));
  if (key.isEmpty() || classes().count(key))
    return 0; // already registered, as the system answers
  classes()[key] = window_class->lpfnWndProc;
  return ATOM(0xC000 + classes().size());
}

LRESULT DefWindowProcW(HWND window, UINT message, WPARAM, LPARAM) {
  if (message == WM_PAINT) {
    // Validates the window, as the system's default does.
    PAINTSTRUCT paint{};
    BeginPaint(window, &paint);
    EndPaint(window, &paint);
  }
  return 0;
}
