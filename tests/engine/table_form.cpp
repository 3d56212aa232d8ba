/*
 * A test double of the engine's dialog. Fields are kept in the FieldTable base as Windows-1252
 * text, while tests type and read UTF-8, and the double converts at each boundary. Each engine
 * write and message box is appended to events as a readable UTF-8 line, and each read's buffer
 * size goes to read_sizes, so a test can compare everything the engine did, in order.
 */
#include "tests/engine/table_form.h"

#include <stdexcept>

#include "codepage/cp1252.h"
#include "resources/resource_ids.h"
#include "resources/template_fields.h"

namespace {

// Throws rather than returning altered text, so a test that types a character outside Windows-1252
// fails at once instead of feeding the engine something else.
std::string to_cp1252(const std::string &utf8) {
  Cp1252Conversion converted = utf8_to_cp1252(utf8);
  if (converted.error != Cp1252Conversion::Error::none) {
    throw std::invalid_argument("not Windows-1252: " + utf8);
  }
  return converted.text;
}

} // namespace

int TableForm::read_field(int control, char *buffer, int size) {
  // The size is recorded before delegating, so even a read the base refuses leaves its size on
  // record.
  read_sizes.push_back(size);
  return FieldTable::read_field(control, buffer, size);
}

void TableForm::write_field(int control, const char *text) {
  FieldTable::write_field(control, text);
  events.push_back(::field(control, cp1252_to_utf8(text)));
}

void TableForm::show_message(const char *text, const char *caption) {
  events.push_back(message(cp1252_to_utf8(text), cp1252_to_utf8(caption)));
}

void TableForm::type(int control, const std::string &utf8_text) {
  // Goes through set_field, not write_field, so typing changes the field without adding an event;
  // events then hold only what the engine did.
  set_field(control, to_cp1252(utf8_text));
}

std::string TableForm::text(int control) const { return cp1252_to_utf8(field(control)); }

TableForm main_dialog_at_start() { return TableForm(template_field_texts(IDD_MAIN)); }

// Only the inputs are typed; the result fields keep the texts of the compiled template.
TableForm main_dialog_with_worked_example() {
  TableForm dialog = main_dialog_at_start();
  dialog.type(IDC_C, "0.00001");
  dialog.type(IDC_R3R4, "10k");
  dialog.type(IDC_R5, "1k");
  dialog.type(IDC_DECAY_MIN, "200m");
  return dialog;
}

TableForm level2_dialog_at_start() { return TableForm(template_field_texts(IDD_LEVEL2)); }
