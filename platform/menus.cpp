// Popup menus: made item by item, shown at a point of the screen until the
// user picks an item or dismisses them.

#include "dialog_window.h"
#include "handles.h"
#include "modal_loop.h"
#include "popups.h"
#include "qt_session.h"
#include "win32_ui.h"

#include <QAction>
#include <QEventLoop>
#include <QGuiApplication>
#include <QScreen>

#include <map>

namespace {

struct MenuItem {
  UINT flags;
  UINT_PTR id;
  QString text;
};

UINT_PTR g_next_menu = 0x20000000;

std::map<HMENU, std::vector<MenuItem>> &menus() {
  static std::map<HMENU, std::vector<MenuItem>> table;
  return table;
}

std::vector<QPointer<QMenu>> &shown() {
  static std::vector<QPointer<QMenu>> list;
  return list;
}

std::vector<MenuItem> *items_of(HMENU menu) {
  const auto found = menus().find(menu);
  return found == menus().end() ? nullptr : &found->second;
}

// The system's menus mark a keyboard shortcut with "&"; so does Qt.
QString shown_text(const MenuItem &item) { return item.text; }

} // namespace

const std::vector<QPointer<QMenu>> &open_menus() { return shown(); }

HMENU CreatePopupMenu() {
  g_next_menu += 4;
  const HMENU menu = reinterpret_cast<HMENU>(g_next_menu);
  menus()[menu];
  return menu;
}

BOOL AppendMenuW(HMENU menu, UINT flags, UINT_PTR item, LPCWSTR text) {
  std::vector<MenuItem> *items = items_of(menu);
  if (!items || (!(flags & MF_SEPARATOR) && !text)) {
    return FALSE;
  }
  items->push_back(MenuItem{flags, item, text ? QString::fromWCharArray(text) : QString()});
  return TRUE;
}

BOOL DestroyMenu(HMENU menu) { return menus().erase(menu) ? TRUE : FALSE; }

BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int, HWND owner, const RECT *) {
  std::vector<MenuItem> *items = items_of(menu);
  DialogWindow *owner_window = dialog_from(owner);
  if (!items || !owner_window) {
    return FALSE;
  }
  ensure_qt_session();

  QMenu shown_menu(owner_window);
  UINT_PTR chosen = 0;
  for (const MenuItem &item : *items) {
    if (item.flags & MF_SEPARATOR) {
      shown_menu.addSeparator();
      continue;
    }
    QAction *action = shown_menu.addAction(shown_text(item));
    action->setEnabled(!(item.flags & MF_GRAYED));
    if (item.flags & MF_CHECKED) { // a tick before the item, as the system draws one
      action->setCheckable(true);
      action->setChecked(true);
    }
    QObject::connect(action, &QAction::triggered, [&chosen, id = item.id] { chosen = id; });
  }
  QEventLoop loop;
  QObject::connect(
      &shown_menu, &QMenu::aboutToHide, &loop, [&loop] { loop.exit(); }, Qt::QueuedConnection);
  shown().push_back(&shown_menu);
  shown_menu.popup(QPoint(x, y));
  run_modal_loop(loop);
  std::erase_if(
      shown(), [&shown_menu](const QPointer<QMenu> &open) { return !open || open == &shown_menu; });

  if (flags & TPM_RETURNCMD) {
    return BOOL(chosen);
  }
  // Without TPM_RETURNCMD the choice comes to the owner as a menu command.
  if (chosen) {
    owner_window->send(WM_COMMAND, MAKEWPARAM(WORD(chosen), 0), 0);
  }
  return chosen ? TRUE : FALSE;
}
