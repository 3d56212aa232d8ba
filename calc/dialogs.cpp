#include "calc/dialogs.h"

#include <utility>

#include "calc/json_lines.h"
#include "codepage/cp1252.h"
#include "engine/pot_fields.h"
#include "engine/sheet_fields.h"
#include "resources/resource_ids.h"
#include "resources/template_fields.h"

ScriptedDialog::ScriptedDialog(std::ostream &out, Texts texts,
                               std::map<int, std::string_view> names)
    : FieldTable(std::move(texts)), out_(&out), names_(std::move(names)) {}

ScriptedDialog ScriptedDialog::main_dialog(std::ostream &out) {
  std::map<int, std::string_view> names;
  for (const SheetField &field : kSheetFields) {
    names[field.control] = field.name;
  }
  return ScriptedDialog(out, template_field_texts(IDD_MAIN), std::move(names));
}

ScriptedDialog ScriptedDialog::level2_dialog(std::ostream &out) {
  std::map<int, std::string_view> names;
  for (const PotField &pot : kPotFields) {
    names[pot.control] = pot.name;
    names[pot.parallel_control] = pot.parallel_name;
  }
  return ScriptedDialog(out, template_field_texts(IDD_LEVEL2), std::move(names));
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
  for (const SheetField &field : kSheetFields) {
    if (field.name == name) {
      return FieldAddress{field.control, false};
    }
  }
  for (const PotField &pot : kPotFields) {
    if (pot.name == name) {
      return FieldAddress{pot.control, true};
    }
  }
  return std::nullopt;
}

std::string typed_field_names() {
  std::string names;
  for (const SheetField &field : kSheetFields) {
    names += std::string(field.name) + " ";
  }
  for (const PotField &pot : kPotFields) {
    names += std::string(pot.name) + " ";
  }
  names.pop_back();
  return names;
}
