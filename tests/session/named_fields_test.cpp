#include "session/named_fields.h"

#include "resources/resource_ids.h"

#include <gtest/gtest.h>

#include <set>

namespace {

TEST(NamedFields, AFieldIsFoundByItsNameInItsOwnDialog) {
  struct Case {
    const char *name;
    bool found;
    int control;
    bool in_level2;
  };
  const Case cases[] = {
      {"vcc", true, IDC_VCC, false}, {"pot_r6", true, IDC_POT_R6, true},
      {"par_r6", false, 0, false}, // shown by the level-2 dialog, never typed
      {"VCC", false, 0, false},      {"", false, 0, false},
  };
  for (const Case &c : cases) {
    const std::optional<NamedField> field = typed_field(c.name);
    ASSERT_EQ(field.has_value(), c.found) << c.name;
    if (field) {
      EXPECT_EQ(field->control, c.control) << c.name;
      EXPECT_EQ(field->in_level2, c.in_level2) << c.name;
    }
  }
}

TEST(NamedFields, EveryTypedFieldOpensInItsDialogUnderItsName) {
  const OpenedFields main = opened_main_dialog(), level2 = opened_level2_dialog();
  std::set<std::string_view> names;
  bool level2_reached = false;
  for (const NamedField &field : typed_fields()) {
    EXPECT_TRUE(names.insert(field.name).second) << field.name << " is named twice";
    EXPECT_FALSE(level2_reached && !field.in_level2)
        << field.name << ": the main dialog's fields come first";
    level2_reached |= field.in_level2;
    const OpenedFields &dialog = field.in_level2 ? level2 : main;
    EXPECT_TRUE(dialog.texts.contains(field.control)) << field.name;
    ASSERT_TRUE(dialog.names.contains(field.control)) << field.name;
    EXPECT_EQ(dialog.names.at(field.control), field.name);
  }
  EXPECT_TRUE(level2_reached);
}

TEST(NamedFields, EveryNamedFieldOfADialogOpensWithATemplateText) {
  for (const OpenedFields &dialog : {opened_main_dialog(), opened_level2_dialog()}) {
    for (const auto &[control, name] : dialog.names) {
      EXPECT_TRUE(dialog.texts.contains(control)) << name;
    }
  }
}

} // namespace
