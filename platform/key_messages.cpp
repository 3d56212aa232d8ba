#include "key_messages.h"

#include <QKeyEvent>

namespace {
// Qt gives the X and Wayland key codes, which are the kernel's plus 8; the
// kernel numbers the keys of the PC's main block as their set-1 scan codes,
// the numbers the system's WM_KEYDOWN carries.
constexpr quint32 kKernelKeyOffset = 8;
} // namespace

LPARAM key_param(const QKeyEvent *event, bool down) {
  const quint32 native = event->nativeScanCode();
  const LPARAM scan = native > kKernelKeyOffset ? LPARAM((native - kKernelKeyOffset) & 0xFF) : 0;
  LPARAM param = 1 | (scan << 16);
  if (event->isAutoRepeat()) {
    param |= LPARAM(1) << 30; // already down
  }
  if (!down) {
    param |= LPARAM(1) << 30 | LPARAM(1) << 31;
  }
  return param;
}

WPARAM virtual_key(const QKeyEvent *event) {
  const int key = event->key();
  return (key >= Qt::Key_0 && key <= Qt::Key_9) || (key >= Qt::Key_A && key <= Qt::Key_Z)
             ? WPARAM(key)
             : 0;
}
