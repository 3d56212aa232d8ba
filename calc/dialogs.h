#pragma once

// The two dialogs that adsr555-calc replays, as plain tables of field texts.
// Whatever the engine writes or shows is printed at once as a JSON line.

#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "session/named_fields.h"

class ScriptedDialog : public FieldTable {
public:
  // Opens the main dialog or the level-2 dialog, its fields at their template texts.
  static ScriptedDialog main_dialog(std::ostream &out);
  static ScriptedDialog level2_dialog(std::ostream &out);

  void write_field(int control, const char *text) override;
  void show_message(const char *text, const char *caption) override;

  // What the user types (Windows-1252).
  void type(int control, std::string text) { set_field(control, std::move(text)); }

private:
  ScriptedDialog(std::ostream &out, OpenedFields opened);

  std::ostream *out_;
  std::map<int, std::string_view> names_; // as the scripts and the reports name the fields
};

// Where a field named in a script lives.
struct FieldAddress {
  int control;
  bool in_level2;
};

std::optional<FieldAddress> find_typed_field(std::string_view name);

// The names a script may type into, space-separated, for error messages.
std::string typed_field_names();
