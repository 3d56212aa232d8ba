#pragma once

#include "platform/win32.h"
#include "session/design_session.h"

// The engine's view of one of our dialogs: its edit fields by control number,
// and message boxes owned by the dialog, so that a message blocks only it.
class DialogForm final : public Form {
public:
  explicit DialogForm(HWND dialog) : dialog_(dialog) {}

  int read_field(int control, char *buffer, int size) override;
  void write_field(int control, const char *text) override;
  void show_message(const char *text, const char *caption) override;

private:
  HWND dialog_;
};
