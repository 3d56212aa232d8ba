/*
 * Records the messages a dialog procedure receives and answers them as a simple dialog would. Each
 * Recorder registers itself as the live one on construction. The static procedure, which
 * open_dialog passes to DialogBoxParamA, stores every message allowed by `only` while recording,
 * then offers it to react, then falls back to defaults. With no live Recorder, the procedure
 * answers FALSE to everything.
 */
#include "tests/platform/recorder.h"

#include <algorithm>
#include <cstdlib>

namespace {
// A newer Recorder replaces an older one here, and destroying any Recorder clears it.
Recorder *g_recorder = nullptr;
}

std::ostream &operator<<(std::ostream &out, const Message &message) {
  return out << "{message " << message.message << ", wparam " << message.wparam << ", lparam "
             << message.lparam << "}";
}

Recorder::Recorder() { g_recorder = this; }
Recorder::~Recorder() { g_recorder = nullptr; }

INT_PTR Recorder::procedure(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
  Recorder *self = g_recorder;
  if (!self) {
    return FALSE;
  }
  // An empty `only` records every message.
  if (self->recording &&
      (self->only.empty() || std::ranges::find(self->only, message) != self->only.end())) {
    self->messages.push_back(Message{dialog, message, wparam, lparam});
  }
  if (self->react) {
    // A nonzero answer from react wins; zero falls through to the defaults below.
    if (const INT_PTR answer = self->react(dialog, message, wparam, lparam)) {
      return answer;
    }
  }
  switch (message) {
  case WM_INITDIALOG:
    return self->init_result;
  case WM_COMMAND:
    return TRUE;
  case WM_CLOSE:
    // Closing ends the dialog with result 1.
    EndDialog(dialog, 1);
    return TRUE;
  }
  return FALSE;
}

std::vector<std::pair<int, int>> Recorder::commands() const {
  std::vector<std::pair<int, int>> result;
  for (const Message &message : messages) {
    if (message.message == WM_COMMAND) {
      result.emplace_back(LOWORD(message.wparam), HIWORD(message.wparam));
    }
  }
  return result;
}

INT_PTR open_dialog(int template_number) {
  return DialogBoxParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(WORD(template_number)),
                         nullptr, Recorder::procedure, 0);
}

// The tests need no display.
const bool g_offscreen = (setenv("QT_QPA_PLATFORM", "offscreen", 0), true);
