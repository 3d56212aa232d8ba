#include "message_filters.h"

#include "dialog_window.h"
#include "handles.h"
#include "key_messages.h"
#include "modal_loop.h"
#include "qt_session.h"
#include "win32_ui.h"

#include <QApplication>
#include <QKeyEvent>
#include <QThread>

#include <functional>
#include <utility>
#include <vector>

namespace {

struct Filter {
  HHOOK hook;
  HOOKPROC procedure;
};

// The most recent first, as the system calls them.
std::vector<Filter> &chain() {
  static std::vector<Filter> filters;
  return filters;
}

UINT_PTR g_last_hook = 0;
// The filter that CallNextHookEx calls, while one runs.
std::size_t g_next = 0;
Qt::KeyboardModifiers g_modifiers;

LRESULT call_from(std::size_t index, int code, WPARAM wparam, LPARAM lparam) {
  if (index >= chain().size()) {
    return 0;
  }
  const std::size_t outer = std::exchange(g_next, index + 1);
  const LRESULT result = chain()[index].procedure(code, wparam, lparam);
  g_next = outer;
  return result;
}

// The control the key goes to (a part of one, such as a list's inner field,
// stands for the control), or the dialog when none has the focus.
HWND key_target(DialogWindow *dialog, QWidget *widget) {
  for (QWidget *at = widget; at && at != dialog; at = at->parentWidget()) {
    if (const DialogControl *control = dialog->control_of(at)) {
      return window_handle_for(control->widget);
    }
  }
  return dialog->handle();
}

class KeyFilter : public QObject {
protected:
  bool eventFilter(QObject *watched, QEvent *event) override {
    if (event->type() != QEvent::KeyPress || chain().empty() || modal_loop_depth() == 0) {
      return false;
    }
    QWidget *widget = qobject_cast<QWidget *>(watched);
    if (!widget) {
      return false;
    }
    // A key unhandled goes on to the parents: it is shown once, at the first.
    QWidget *focus = QApplication::focusWidget();
    if (widget != (focus ? focus : widget->window())) {
      return false;
    }
    auto *dialog = dynamic_cast<DialogWindow *>(widget->window());
    if (!dialog) {
      return false;
    }
    const auto *key = static_cast<const QKeyEvent *>(event);
    MSG message{key_target(dialog, widget), WM_KEYDOWN, virtual_key(key),
                key_param(key, true),       0,          POINT{0, 0}};
    g_modifiers = key->modifiers();
    return call_from(0, MSGF_DIALOGBOX, 0, reinterpret_cast<LPARAM>(&message)) != 0;
  }
};

} // namespace

Qt::KeyboardModifiers filtered_key_modifiers() { return g_modifiers; }

HHOOK SetWindowsHookExW(int kind, HOOKPROC procedure, HINSTANCE, DWORD) {
  if (kind != WH_MSGFILTER || !procedure) {
    return nullptr;
  }
  ensure_qt_session();
  static KeyFilter *filter = [] {
    auto *made = new KeyFilter;
    made->setParent(QApplication::instance()); // goes with the application
    QApplication::instance()->installEventFilter(made);
    return made;
  }();
  (void)filter;
  const HHOOK hook = reinterpret_cast<HHOOK>(g_last_hook += 4);
  chain().insert(chain().begin(), Filter{hook, procedure});
  return hook;
}

BOOL UnhookWindowsHookEx(HHOOK hook) {
  return std::erase_if(chain(), [hook](const Filter &filter) { return filter.hook == hook; })
             ? TRUE
             : FALSE;
}

LRESULT CallNextHookEx(HHOOK, int code, WPARAM wparam, LPARAM lparam) {
  return call_from(g_next, code, wparam, lparam);
}

DWORD GetCurrentThreadId() { return DWORD(std::hash<Qt::HANDLE>{}(QThread::currentThreadId())); }
