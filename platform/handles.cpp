#include "handles.h"

#include <QPointer>

#include <map>

namespace {

// Handles start high and step by 4, like the system's; the low bits tell a
// window from an icon, so that one is never taken for the other.
constexpr UINT_PTR kFirstHandle = 0x10000;
constexpr UINT_PTR kWindowTag = 0x2;
constexpr UINT_PTR kIconTag = 0x1;

UINT_PTR g_next_handle = kFirstHandle;

UINT_PTR next_handle(UINT_PTR tag) {
  g_next_handle += 4;
  return g_next_handle | tag;
}

struct DialogRecord {
  DialogWindow *dialog;
  QPointer<QObject> object; // null once the dialog is gone
  DialogWindow *alive() const { return object ? dialog : nullptr; }
};
std::map<HWND, DialogRecord> &dialogs() {
  static std::map<HWND, DialogRecord> table;
  return table;
}

std::map<HWND, QPointer<QObject>> &windows() {
  static std::map<HWND, QPointer<QObject>> table;
  return table;
}

struct IconRecord {
  std::uint32_t key;
  QIcon icon;
};
std::map<HICON, IconRecord> &icons() {
  static std::map<HICON, IconRecord> table;
  return table;
}

} // namespace

HWND register_dialog(DialogWindow *dialog, QObject *object) {
  const HWND handle = reinterpret_cast<HWND>(next_handle(kWindowTag));
  dialogs()[handle] = DialogRecord{dialog, object};
  return handle;
}

void unregister_dialog(HWND handle) { dialogs().erase(handle); }

DialogWindow *dialog_from(HWND handle) {
  const auto found = dialogs().find(handle);
  return found == dialogs().end() ? nullptr : found->second.alive();
}

std::vector<DialogWindow *> dialogs_in_opening_order() {
  // Handles grow with each registration, so the map's order is the opening order.
  std::vector<DialogWindow *> result;
  for (const auto &[handle, record] : dialogs()) {
    if (DialogWindow *dialog = record.alive()) {
      result.push_back(dialog);
    }
  }
  return result;
}

HICON icon_handle_for(const QIcon &icon, std::uint32_t key) {
  for (const auto &[handle, record] : icons()) {
    if (record.key == key) {
      return handle;
    }
  }
  const HICON handle = reinterpret_cast<HICON>(next_handle(kIconTag));
  icons()[handle] = IconRecord{key, icon};
  return handle;
}

QIcon icon_from(HICON handle) {
  const auto found = icons().find(handle);
  return found == icons().end() ? QIcon() : found->second.icon;
}

HWND window_handle_for(QObject *window) {
  if (!window) {
    return nullptr;
  }
  for (auto it = windows().begin(); it != windows().end();) {
    if (!it->second) {
      it = windows().erase(it);
      continue;
    }
    if (it->second == window) {
      return it->first;
    }
    ++it;
  }
  const HWND handle = reinterpret_cast<HWND>(next_handle(kWindowTag));
  windows()[handle] = window;
  return handle;
}

QObject *window_from(HWND handle) {
  const auto found = windows().find(handle);
  return found == windows().end() ? nullptr : found->second.data();
}

QObject *any_window_from(HWND handle) {
  const auto found = dialogs().find(handle);
  if (found != dialogs().end() && found->second.object) {
    return found->second.object.data();
  }
  return window_from(handle);
}
