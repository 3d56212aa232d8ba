#include "session/named_fields.h"

#include "engine/pot_fields.h"
#include "engine/sheet_fields.h"
#include "resources/resource_ids.h"
#include "resources/template_fields.h"

const std::vector<NamedField> &typed_fields() {
  static const std::vector<NamedField> fields = [] {
    std::vector<NamedField> list;
    for (const SheetField &field : kSheetFields) {
      list.push_back({field.name, field.control, false});
    }
    for (const PotField &pot : kPotFields) {
      list.push_back({pot.name, pot.control, true});
    }
    return list;
  }();
  return fields;
}

std::optional<NamedField> typed_field(std::string_view name) {
  for (const NamedField &field : typed_fields()) {
    if (field.name == name) {
      return field;
    }
  }
  return std::nullopt;
}

OpenedFields opened_main_dialog() {
  OpenedFields opened{template_field_texts(IDD_MAIN), {}};
  for (const SheetField &field : kSheetFields) {
    opened.names[field.control] = field.name;
  }
  return opened;
}

OpenedFields opened_level2_dialog() {
  OpenedFields opened{template_field_texts(IDD_LEVEL2), {}};
  for (const PotField &pot : kPotFields) {
    opened.names[pot.control] = pot.name;
    opened.names[pot.parallel_control] = pot.parallel_name;
  }
  return opened;
}
