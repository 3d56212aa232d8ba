#pragma once

// The fields of the two dialogs as a user names them ("vcc", "pot_r1"): a
// script types into them by name, a report names what the engine wrote.
// The names are the sheet's own, read from the engine's field tables.

#include <map>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/field_table.h"

// A field a user types into.
struct NamedField {
  std::string_view name;
  int control;
  bool in_level2; // the level-2 dialog's, else the main dialog's
};

// The fields a user types into: the main dialog's, then the level-2
// dialog's, each in its reading order.
const std::vector<NamedField> &typed_fields();
std::optional<NamedField> typed_field(std::string_view name);

// A dialog as it opens, without a window: its fields at their compiled
// template's texts, and the name of every field the engine reads or writes
// (the level-2 dialog's parallel resistors among them).
struct OpenedFields {
  FieldTable::Texts texts;
  std::map<int, std::string_view> names;
};
OpenedFields opened_main_dialog();
OpenedFields opened_level2_dialog();
