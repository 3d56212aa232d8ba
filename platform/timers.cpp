// SetTimer and KillTimer: a window's timers as Qt timers that send it
// WM_TIMER on the thread of its dialogs, as the message loop would.

#include "handles.h"
#include "win32_ui.h"

#include <QString>
#include <QTimer>

namespace {

QString timer_name(UINT_PTR id) { return QStringLiteral("win32-timer-%1").arg(id); }

} // namespace

UINT_PTR SetTimer(HWND window, UINT_PTR id, UINT milliseconds, TIMERPROC) {
  QObject *owner = any_window_from(window);
  if (!owner || id == 0) {
    return 0;
  }
  auto *timer = owner->findChild<QTimer *>(timer_name(id), Qt::FindDirectChildrenOnly);
  if (!timer) {
    timer = new QTimer(owner);
    timer->setObjectName(timer_name(id));
    QObject::connect(timer, &QTimer::timeout,
                     [window, id] { SendMessageW(window, WM_TIMER, id, 0); });
  }
  timer->start(static_cast<int>(milliseconds));
  return id;
}

QTimer *window_timer(HWND window, UINT_PTR id) {
  QObject *owner = any_window_from(window);
  return owner ? owner->findChild<QTimer *>(timer_name(id), Qt::FindDirectChildrenOnly) : nullptr;
}

BOOL KillTimer(HWND window, UINT_PTR id) {
  QTimer *timer = window_timer(window, id);
  if (!timer) {
    return FALSE;
  }
  delete timer;
  return TRUE;
}
