#pragma once

// A dialog procedure that records every message it receives and answers as
// the program's own procedures do: TRUE for WM_INITDIALOG, WM_COMMAND and
// WM_CLOSE (which ends the dialog with 1), FALSE for the rest. A test may add
// its own reaction to one message.

#include "platform/win32.h"

#include <functional>
#include <ostream>
#include <vector>

struct Message {
  HWND dialog;
  UINT message;
  WPARAM wparam;
  LPARAM lparam;
  bool operator==(const Message &) const = default;
};
std::ostream &operator<<(std::ostream &out, const Message &message);

class Recorder {
public:
  Recorder();
  ~Recorder();

  static INT_PTR procedure(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam);

  // Messages of these numbers are recorded; all messages when empty.
  std::vector<UINT> only;
  // Called before the default answer; a nonzero result replaces it.
  std::function<INT_PTR(HWND, UINT, WPARAM, LPARAM)> react;
  // Whether messages are recorded at all.
  bool recording = true;
  // WM_INITDIALOG's answer.
  INT_PTR init_result = TRUE;

  std::vector<Message> messages;
  // The commands (control, code) received, in order.
  std::vector<std::pair<int, int>> commands() const;
  void clear() { messages.clear(); }
};

// Opens a dialog of the program's resources with the recorder's procedure.
INT_PTR open_dialog(int template_number);
