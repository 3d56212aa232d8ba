// What a screen reader says of the controls: a field is named by the label
// before it (with the heading over its column where a row's label names
// several fields), a button by its text, a picture by the program's words.

#include "tests/platform/dialog_fixture.h"

#include "codepage/cp1252.h"
#include "platform/accessibility.h"

namespace {

struct Spoken {
  int control;
  const char *name; // UTF-8
};

struct DialogNames {
  int template_number;
  std::vector<Spoken> controls;
};

const DialogNames kNames[] = {
    {IDD_MAIN,
     {{204, "Vcc"},
      {45149, "R3+R4"},
      {2645, "Attack Min"},
      {2650, "Attack Max"},
      {3669, "Release Min"},
      {298, "Sustain Max"},
      {1345, "R4 Min"},
      {1354, "R4 Max"},
      {81, "R1 Max"},
      {82, "R2"},
      {1589, "Générer !!!"}}},
    {IDD_LEVEL2,
     {{49329, "R1"},
      {49334, "R6"},
      {49336, "R8"},
      {2209, "R1"},
      {2214, "R6"},
      {2216, "R8"},
      {28246, "Génére moi sa !!!"}}},
    {IDD_ABOUT, {{3136, "Ok je vote !"}, {23616, "Non jamais !"}}},
};

class Accessibility : public DialogTest {};

TEST_F(Accessibility, FieldsAreNamedByTheirLabelsAndButtonsByTheirText) {
  for (const DialogNames &dialog_names : kNames) {
    with_dialog(dialog_names.template_number, [&](HWND dialog) {
      for (const Spoken &spoken : dialog_names.controls) {
        EXPECT_EQ(pt::accessible_name(dialog, spoken.control), spoken.name)
            << "dialog " << dialog_names.template_number << ", control " << spoken.control;
      }
    });
  }
}

TEST_F(Accessibility, APictureSaysTheWordsTheProgramGaveIt) {
  const AccessibleText words[] = {{IDD_LEVEL2, 1638, "Puce", "Un 555 sur sa carte"}};
  set_accessible_texts(words);
  with_dialog(IDD_LEVEL2, [](HWND dialog) {
    EXPECT_EQ(pt::accessible_name(dialog, 1638), "Puce");
    EXPECT_EQ(pt::accessible_description(dialog, 1638), "Un 555 sur sa carte");
  });
  with_dialog(IDD_MAIN, [](HWND dialog) { // no words for this one
    EXPECT_EQ(pt::accessible_name(dialog, 1638), "");
  });
  set_accessible_texts({});
}

// Each dialog is exposed as a dialog named by its title (its window text), or
// the program's name while it has none; a drop-down list and a table take the
// label before them, and the program's words win over a label that says too little.
TEST_F(Accessibility, DialogsSayTheirTitleAndListsTheirLabel) {
  with_dialog(IDD_PARTS, [](HWND dialog) {
    EXPECT_TRUE(pt::accessible_is_dialog(dialog, 0));
    EXPECT_EQ(pt::accessible_name(dialog, 0), "adsr555"); // untitled: the program's name
    SetWindowTextA(dialog, "Pièces normalisées"_cp1252);
    EXPECT_EQ(pt::accessible_name(dialog, 0), "Pièces normalisées");
  });
  with_dialog(IDD_PARTS, [](HWND dialog) {
    EXPECT_EQ(pt::accessible_name(dialog, IDC_PARTS_SERIES), "Série");
    EXPECT_EQ(pt::accessible_name(dialog, IDC_ROBUST_CHOICE), "Conception");
    EXPECT_EQ(pt::accessible_name(dialog, IDC_TOLERANCE_C_PLUS), "+");
  });
  const AccessibleText words[] = {{IDD_PARTS, IDC_PARTS_TABLE, "Tableau", "Les pièces"_cp1252},
                                  {IDD_PARTS, IDC_TOLERANCE_C_PLUS, "C au-dessus", ""}};
  set_accessible_texts(words);
  with_dialog(IDD_PARTS, [](HWND dialog) {
    EXPECT_EQ(pt::accessible_name(dialog, IDC_PARTS_TABLE), "Tableau");
    EXPECT_EQ(pt::accessible_description(dialog, IDC_PARTS_TABLE), "Les pièces");
    EXPECT_EQ(pt::accessible_name(dialog, IDC_TOLERANCE_C_PLUS), "C au-dessus");
    EXPECT_EQ(pt::accessible_name(dialog, IDC_PARTS_SERIES), "Série"); // no words: its label
  });
  set_accessible_texts({});
}

} // namespace
