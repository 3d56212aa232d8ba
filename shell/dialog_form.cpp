/*
 * Gives the engine's Form access to one dialog window: its edit fields, read and written by
 * control number, and message boxes owned by that dialog.
 */
#include "shell/dialog_form.h"

int DialogForm::read_field(int control, char *buffer, int size) {
  // The result is the number of characters copied, not counting the terminating null, so it is
  // zero for an empty field or a missing control.
  return static_cast<int>(GetDlgItemTextA(dialog_, control, buffer, size));
}

void DialogForm::write_field(int control, const char *text) {
  SetDlgItemTextA(dialog_, control, text);
}

void DialogForm::show_message(const char *text, const char *caption) {
  MessageBoxA(dialog_, text, caption, MB_OK);
}
