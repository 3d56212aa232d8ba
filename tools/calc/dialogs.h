#pragma once

// The two dialogs that adsr555-calc replays, as plain tables of field texts.
// Whatever the engine writes or shows is printed at once as a JSON line.

#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "form.h"

class ScriptedDialog : public Form {
public:
  // Opens the main dialog or the level-2 dialog, its fields at their template texts.
  static ScriptedDialog main_dialog(std::ostream &out);
  static ScriptedDialog level2_dialog(std::ostream &out);

  int read_field(int control, char *buffer, int size) override;
  void write_field(int control, const char *text) override;
  void show_message(const char *text, const char *caption) override;

  // What the user types (Windows-1252).
  void type(int control, std::string text);

private:
  struct Field {
    std::string_view name;
    std::string text; // Windows-1252
  };
  ScriptedDialog(std::ostream &out, std::map<int, Field> fields);

  std::ostream *out_;
  std::map<int, Field> fields_;
};

// Where a field named in a script lives.
struct FieldAddress {
  int control;
  bool in_level2;
};

std::optional<FieldAddress> find_typed_field(std::string_view name);

// The names a script may type into, space-separated, for error messages.
std::string typed_field_names();
