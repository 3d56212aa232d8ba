// Accelerator tables: keys that stand for commands, translated by the
// program's message filter.

#include "dialog_window.h"
#include "handles.h"
#include "message_filters.h"
#include "win32_ui.h"

#include <map>
#include <vector>

namespace {

std::map<HACCEL, std::vector<ACCEL>> &tables() {
  static std::map<HACCEL, std::vector<ACCEL>> made;
  return made;
}

UINT_PTR g_last_table = 0x30000000;

BYTE held_modifiers() {
  const Qt::KeyboardModifiers held = filtered_key_modifiers();
  return BYTE((held & Qt::ShiftModifier ? FSHIFT : 0) |
              (held & Qt::ControlModifier ? FCONTROL : 0) | (held & Qt::AltModifier ? FALT : 0));
}

} // namespace

HACCEL CreateAcceleratorTableW(ACCEL *rows, int count) {
  if (!rows || count <= 0) {
    return nullptr;
  }
  const HACCEL table = reinterpret_cast<HACCEL>(g_last_table += 4);
  tables()[table] = std::vector<ACCEL>(rows, rows + count);
  return table;
}

BOOL DestroyAcceleratorTable(HACCEL table) { return tables().erase(table) ? TRUE : FALSE; }

// Only rows of virtual keys (FVIRTKEY): the program's keys are letters with
// their modifiers, never a character code.
int TranslateAcceleratorW(HWND window, HACCEL table, MSG *message) {
  const auto found = tables().find(table);
  DialogWindow *dialog = dialog_from(window);
  if (found == tables().end() || !message || message->message != WM_KEYDOWN || !dialog) {
    return 0;
  }
  const BYTE held = held_modifiers();
  for (const ACCEL &row : found->second) {
    if ((row.fVirt & FVIRTKEY) && row.key == message->wParam &&
        (row.fVirt & (FSHIFT | FCONTROL | FALT)) == held) {
      dialog->command(row.cmd, 1);
      return 1;
    }
  }
  return 0;
}
