#pragma once

// A dialog made of a plain table of field texts, which records what the engine
// does to it, in order, as readable UTF-8 lines:
//   "field 88 = 6000"
//   "message Voilà vos valeurs jeune samourai ! | Enjoy this release !"

#include <string>
#include <vector>

#include "engine/field_table.h"

class TableForm : public FieldTable {
public:
  TableForm() = default;
  explicit TableForm(FieldTable::Texts cp1252_fields) : FieldTable(std::move(cp1252_fields)) {}

  int read_field(int control, char *buffer, int size) override;
  void write_field(int control, const char *text) override;
  void show_message(const char *text, const char *caption) override;

  // Types a UTF-8 text into a field, as the user would.
  void type(int control, const std::string &utf8_text);
  std::string text(int control) const; // UTF-8

  std::vector<std::string> events;
  std::vector<int> read_sizes; // the size of every read, to pin the 100-byte buffer
};

// The main dialog as the program opens it: its compiled template's texts.
TableForm main_dialog_at_start();

// The main dialog holding the worked example's cahier des charges, outputs empty.
TableForm main_dialog_with_worked_example();

// The level-2 dialog as it opens.
TableForm level2_dialog_at_start();

// The event of a message box, as TableForm records it.
inline std::string message(const std::string &text, const std::string &caption) {
  return "message " + text + " | " + caption;
}

// The event of a field written by the engine, as TableForm records it.
inline std::string field(int control, const std::string &text) {
  return "field " + std::to_string(control) + " = " + text;
}
