/*
 * Stands in for the main and level-2 dialogs with maps from control number to a field name and its
 * Windows-1252 text, seeded from the template tables below. The engine reads fields through
 * read_field and writes through write_field, which stores the text and prints it as a JSON line,
 * as show_message prints each message. A script sets fields with type, which prints nothing.
 * find_typed_field and typed_field_names search the sheet fields first, then the pot fields.
 */
#include "dialogs.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "cp1252.h"
#include "json_lines.h"
#include "pot_fields.h"
#include "sheet_fields.h"

namespace {

// The texts of the fields as the dialog templates hold them.
struct TemplateText {
  std::string_view name;
  const char *text;
};

constexpr TemplateText kMainDialogTemplate[] = {
    {"vcc", "15"},           {"vd", "0.7"},          {"c", "10u"},
    {"r3r4", "FixMe!"},      {"r5", "FixMe!"},       {"attack_min", "100m"},
    {"attack_max", "500m"},  {"decay_min", "100m"},  {"decay_max", "500m"},
    {"sustain_min", "5,5"},  {"sustain_max", "7,5"}, {"release_min", "200m"},
    {"release_max", "500m"}, // the eight resistors start empty
};

constexpr TemplateText kLevel2DialogTemplate[] = {
    {"pot_r1", "10k"}, {"pot_r6", "50k"}, {"pot_r8", "10k"}, // the parallel resistors start empty
};

// Linear search by name; a name the table lacks gets an empty text, as the eight resistors do.
template <std::size_t N>
std::string template_text(const TemplateText (&table)[N], std::string_view name) {
  for (const TemplateText &row : table) {
    if (row.name == name) {
      return row.text;
    }
  }
  return "";
}

} // namespace

ScriptedDialog::ScriptedDialog(std::ostream &out, std::map<int, Field> fields)
    : out_(&out), fields_(std::move(fields)) {}

ScriptedDialog ScriptedDialog::main_dialog(std::ostream &out) {
  std::map<int, Field> fields;
  for (const SheetField &field : kSheetFields) {
    // Keyed by control number, so a control listed twice keeps its last name and text.
    fields[field.control] = {field.name, template_text(kMainDialogTemplate, field.name)};
  }
  return ScriptedDialog(out, std::move(fields));
}

ScriptedDialog ScriptedDialog::level2_dialog(std::ostream &out) {
  std::map<int, Field> fields;
  for (const PotField &pot : kPotFields) {
    fields[pot.control] = {pot.name, template_text(kLevel2DialogTemplate, pot.name)};
    // Each pot's parallel field always starts empty, whatever the level-2 table holds.
    fields[pot.parallel_control] = {pot.parallel_name, ""};
  }
  return ScriptedDialog(out, std::move(fields));
}

int ScriptedDialog::read_field(int control, char *buffer, int size) {
  // at() throws std::out_of_range for a control this dialog does not hold.
  const std::string &text = fields_.at(control).text;
  // Leaves room for the terminator: "500m" read with size 3 copies "50" and returns 2.
  const std::size_t copied = std::min(text.size(), static_cast<std::size_t>(size - 1));
  std::memcpy(buffer, text.data(), copied);
  buffer[copied] = '\0';
  return static_cast<int>(copied);
}

void ScriptedDialog::write_field(int control, const char *text) {
  Field &field = fields_.at(control);
  // The text is kept in Windows-1252 and converted to UTF-8 only for the printed line.
  field.text = text;
  *out_ << "{\"field\":" << json_string(field.name)
        << ",\"text\":" << json_string(cp1252_to_utf8(field.text)) << "}\n";
}

void ScriptedDialog::show_message(const char *text, const char *caption) {
  // The user dismisses every message at once.
  *out_ << "{\"message\":" << json_string(cp1252_to_utf8(text))
        << ",\"caption\":" << json_string(cp1252_to_utf8(caption)) << "}\n";
}

void ScriptedDialog::type(int control, std::string text) {
  fields_.at(control).text = std::move(text);
}

std::optional<FieldAddress> find_typed_field(std::string_view name) {
  for (const SheetField &field : kSheetFields) {
    if (field.name == name) {
      // The flag says the field lives in the level-2 dialog; a sheet field of the same name as a
      // pot would win.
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
  // Drops the space left after the last name.
  names.pop_back();
  return names;
}
