#pragma once

// The engine's only view of a dialog: its fields, by control number, and its
// message boxes. The dialogs implement it over the platform layer; tests and
// the command-line calculator implement it over a plain table.
//
// Every text crossing this boundary is 8-bit Windows-1252.
class Form {
public:
  virtual ~Form() = default;

  // Copies at most size - 1 characters of the field's text and a terminating
  // zero into buffer; returns the number of characters copied, 0 when the
  // field is empty (the buffer then holds the empty text).
  virtual int read_field(int control, char *buffer, int size) = 0;

  // Replaces the field's text.
  virtual void write_field(int control, const char *text) = 0;

  // Shows a modal message with one OK button, owned by this form, and returns
  // once it has been dismissed.
  virtual void show_message(const char *text, const char *caption) = 0;
};
