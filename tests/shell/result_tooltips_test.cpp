// The main dialog's additions: the tooltips of its eight result fields and
// its context menu, by right click, Menu key and Shift+F10.

#include "resources/resource_ids.h"
#include "shell/result_tooltips.h"
#include "tests/shell/journal.h"
#include "tests/shell/new_dialogs_support.h"
#include "tests/shell/program_run.h"
#include "tests/shell/worked_example.h"

#include <map>

using namespace platform_testing;
using Texts = std::vector<std::string>;

namespace {
using ResultTooltips = ProgramRun;
using MainContextMenu = ProgramRun;

std::string hover(int control) { return hover_tooltip(find_dialog(IDD_MAIN), control); }

constexpr int kResultFields[] = {IDC_R1_MAX, IDC_R2, IDC_R4_MIN, IDC_R4_MAX,
                                 IDC_R6_MAX, IDC_R7, IDC_R8_MAX, IDC_R9};

TEST_F(ResultTooltips, ShowNothingOnEmptyFieldsThenTheStandardValuesOfTheWorkedExample) {
  std::map<int, std::string> before, after;
  std::string typed_nonsense, on_a_requirement;
  UserScript script;
  script.then([&] {
    for (int control : kResultFields)
      before[control] = hover(control);
  });
  type_worked_example(script)
      .click(IDD_MAIN, IDC_GENERATE)
      .dismiss()
      .then([&] {
        for (int control : kResultFields)
          after[control] = hover(control);
        on_a_requirement = hover(IDC_VCC);
      })
      .type(IDD_MAIN, IDC_R7, "abc")
      .then([&] { typed_nonsense = hover(IDC_R7); })
      .click(IDD_MAIN, IDC_QUIT);
  EXPECT_EQ(run(script), 57005);

  for (int control : kResultFields)
    EXPECT_EQ(before[control], "") << control;
  const std::string hint = "\nClic droit : pièces normalisées, courbe de l'enveloppe";
  EXPECT_EQ(after,
            (std::map<int, std::string>{
                {IDC_R1_MAX, "R1 Max = 5,668 kΩ\nAvec le potard de 10 kΩ (Niveau 2 !) : 13,08 kΩ "
                             "en parallèle\nE12 : 12 kΩ (−8,3 %)\nE24 : 13 kΩ (−0,6 %)\nE96 : 13 "
                             "kΩ (−0,6 %)" +
                                 hint},
                {IDC_R2, "R2 = 1,606 kΩ\nE12 : 1,5 kΩ (−6,6 %)\nE24 : 1,6 kΩ (−0,4 %)\nE96 : "
                         "1,62 kΩ (+0,9 %)" +
                             hint},
                {IDC_R4_MIN, "R4 Min = 3,52 kΩ (une position du potard R3+R4)\nE12 : 3,3 kΩ "
                             "(−6,2 %)\nE24 : 3,6 kΩ (+2,3 %)\nE96 : 3,48 kΩ (−1,1 %)" +
                                 hint},
                {IDC_R4_MAX, "R4 Max = 4,987 kΩ (une position du potard R3+R4)\nE12 : 4,7 kΩ "
                             "(−5,8 %)\nE24 : 5,1 kΩ (+2,3 %)\nE96 : 4,99 kΩ (+0,1 %)" +
                                 hint},
                {IDC_R6_MAX, "R6 Max = 36,41 kΩ\nAvec le potard de 50 kΩ (Niveau 2 !) : 134 kΩ en "
                             "parallèle\nE12 : 120 kΩ (−10,4 %)\nE24 : 130 kΩ (−3 %)\nE96 : 133 "
                             "kΩ (−0,7 %)" +
                                 hint},
                {IDC_R7, "R7 = 9,102 kΩ\nE12 : 10 kΩ (+9,9 %)\nE24 : 9,1 kΩ (0 %)\nE96 : 9,09 "
                         "kΩ (−0,1 %)" +
                             hint},
                {IDC_R8_MAX, "R8 Max = 6 kΩ\nAvec le potard de 10 kΩ (Niveau 2 !) : 15 kΩ en "
                             "parallèle\nE12 : 15 kΩ (0 %)\nE24 : 15 kΩ (0 %)\nE96 : 15 kΩ (0 %)" +
                                 hint},
                {IDC_R9, "R9 = 4 kΩ\nE12 : 3,9 kΩ (−2,5 %)\nE24 : 3,9 kΩ (−2,5 %)\nE96 : 4,02 "
                         "kΩ (+0,5 %)" +
                             hint},
            }));
  EXPECT_EQ(on_a_requirement, "");
  EXPECT_EQ(typed_nonsense, "");
}

TEST_F(MainContextMenu, OpensByRightClickMenuKeyAndShiftF10AndMayBeDismissed) {
  std::vector<int> open_after_dismissal;
  UserScript script;
  script.right_click(IDD_MAIN, 150, 20)
      .dismiss_menu()
      .then([&] { open_after_dismissal = visible_dialogs(); })
      .press(IDD_MAIN, Key::menu)
      .choose(kPartsItem)
      .close(IDD_PARTS)
      .press(IDD_MAIN, Key::shift_f10)
      .choose(kEnvelopeItem)
      .close(IDD_ENVELOPE)
      .click(IDD_MAIN, IDC_QUIT);
  EXPECT_EQ(run(script), 57005);

  EXPECT_EQ(open_after_dismissal, std::vector<int>{IDD_MAIN});
  EXPECT_EQ(journal_entries("menu"), (Texts{kMenuLine, kMenuLine}));
  EXPECT_EQ(journal_entries("message"), Texts{});
}
} // namespace

namespace {
// The tooltip text alone, for fields as the user may leave them.
struct TooltipCase {
  const char *name;
  int control;
  const char *field;
  std::string tip;
};

const PotRatings kTemplateRatings = {10e3, 50e3, 10e3};
const std::string kHint = "\nClic droit : pièces normalisées, courbe de l'enveloppe";

const TooltipCase kTooltipCases[] = {
    {"empty field", IDC_R2, "", ""},
    {"no digits", IDC_R2, "abc", ""},
    {"zero", IDC_R9, "0", ""},
    {"beyond 10 MΩ", IDC_R7, "20M", ""},
    {"not a result field", IDC_VCC, "15", ""},
    {"exact standard value", IDC_R7, "4,7k",
     "R7 = 4,7 kΩ\nE12 : 4,7 kΩ (0 %)\nE24 : 4,7 kΩ (0 %)\nE96 : 4,75 kΩ (+1,1 %)" + kHint},
    {"potentiometer too small", IDC_R1_MAX, "12k",
     "R1 Max = 12 kΩ\nLe potard de 10 kΩ est trop petit : prends-en un plus gros au « Niveau 2 ! "
     "»" +
         kHint},
};

TEST(ResultTooltipText, TableOfFields) {
  for (const TooltipCase &c : kTooltipCases)
    EXPECT_EQ(result_tooltip(c.control, c.field, kTemplateRatings), c.tip) << c.name;
}
} // namespace
