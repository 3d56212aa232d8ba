#include "calc/dialogs.h"

#include <utility>

#include "calc/json_lines.h"
#include "codepage/cp1252.h"

ScriptedDialog::ScriptedDialog(std::ostream &out, OpenedFields opened)
    : FieldTable(std::move(opened.texts)), out_(&out), names_(std::move(opened.names)) {}

ScriptedDialog ScriptedDialog::main_dialog(std::ostream &out) {
  return ScriptedDialog(out, opened_main_dialog());
}

ScriptedDialog ScriptedDialog::level2_dialog(std::ostream &out) {
  return ScriptedDialog(out, opened_level2_dialog());
}

void ScriptedDialog::write_field(int control, const char *text) {
  FieldTable::write_field(control, text);
  *out_ << "{\"field\":" << json_string(names_.at(control))
        << ",\"text\":" << json_string(cp1252_to_utf8(text)) << "}\n";
}

void ScriptedDialog::show_message(const char *text, const char *caption) {
  // The user dismisses every message at once.
  *out_ << "{\"message\":" << json_string(cp1252_to_utf8(text))
        << ",\"caption\":" << json_string(cp1252_to_utf8(caption)) << "}\n";
}

std::optional<FieldAddress> find_typed_field(std::string_view name) {
  if (const std::optional<NamedField> field = typed_field(name)) {
    return FieldAddress{field->control, field->in_level2};
  }
  return std::nullopt;
}

std::string typed_field_names() {
  std::string names;
  for (const NamedField &field : typed_fields()) {
    names += (names.empty() ? "" : " ") + std::string(field.name);
  }
  return names;
}
