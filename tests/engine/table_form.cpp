#include "table_form.h"

#include <cstring>
#include <stdexcept>

#include "cp1252.h"

namespace {

std::string to_cp1252(const std::string &utf8) {
  Cp1252Conversion converted = utf8_to_cp1252(utf8);
  if (converted.error != Cp1252Conversion::Error::none) {
    throw std::invalid_argument("not Windows-1252: " + utf8);
  }
  return converted.text;
}

} // namespace

TableForm::TableForm(std::map<int, std::string> utf8_fields) {
  for (const auto &[control, text] : utf8_fields) {
    type(control, text);
  }
}

int TableForm::read_field(int control, char *buffer, int size) {
  read_sizes.push_back(size);
  const std::string &text = fields_.at(control);
  const std::size_t copied = std::min(text.size(), static_cast<std::size_t>(size - 1));
  std::memcpy(buffer, text.data(), copied);
  buffer[copied] = '\0';
  return static_cast<int>(copied);
}

void TableForm::write_field(int control, const char *text) {
  fields_.at(control) = text;
  events.push_back("field " + std::to_string(control) + " = " + cp1252_to_utf8(text));
}

void TableForm::show_message(const char *text, const char *caption) {
  events.push_back("message " + cp1252_to_utf8(text) + " | " + cp1252_to_utf8(caption));
}

void TableForm::type(int control, const std::string &utf8_text) {
  fields_[control] = to_cp1252(utf8_text);
}

std::string TableForm::text(int control) const { return cp1252_to_utf8(fields_.at(control)); }

TableForm main_dialog_at_start() {
  return TableForm({{204, "15"},     {141, "0.7"},   {49245, "10u"}, {45149, "FixMe!"},
                    {229, "FixMe!"}, {2645, "100m"}, {2650, "500m"}, {3557, "100m"},
                    {3562, "500m"},  {293, "5,5"},   {298, "7,5"},   {3669, "200m"},
                    {3674, "500m"},  {81, ""},       {82, ""},       {1345, ""},
                    {1354, ""},      {86, ""},       {87, ""},       {88, ""},
                    {89, ""}});
}

TableForm main_dialog_with_worked_example() {
  TableForm dialog = main_dialog_at_start();
  dialog.type(49245, "0.00001");
  dialog.type(45149, "10k");
  dialog.type(229, "1k");
  dialog.type(3557, "200m");
  return dialog;
}

TableForm level2_dialog_at_start() {
  return TableForm(
      {{49329, "10k"}, {49334, "50k"}, {49336, "10k"}, {2209, ""}, {2214, ""}, {2216, ""}});
}
