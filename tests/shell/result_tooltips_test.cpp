// The main dialog's additions: the tooltips of its eight result fields and
// its context menu, by right click, Menu key and Shift+F10.

#include "documents/result_tooltip.h"
#include "engine/formulas.h"
#include "resources/resource_ids.h"
#include "shell/result_tooltips.h"
#include "tests/shell/context_menu_dialogs.h"
#include "tests/shell/journal.h"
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

// The dialog is made by the A call; its tooltips still ask for their texts
// as wide strings, the ohm sign and the minus whole.
TEST_F(ResultTooltips, AreAskedForWithWideNotifications) {
  LRESULT format = 0;
  UserScript script;
  script.then([&] { format = SendMessageW(find_dialog(IDD_MAIN), WM_NOTIFYFORMAT, 0, NF_QUERY); })
      .click(IDD_MAIN, IDC_QUIT);
  EXPECT_EQ(run(script), 57005);
  EXPECT_EQ(format, NFR_UNICODE);
}

TEST_F(ResultTooltips, ShowNothingOnEmptyFieldsThenTheStandardValuesOfTheWorkedExample) {
  std::map<int, std::string> before, after;
  std::string typed_nonsense, on_a_requirement;
  UserScript script;
  script.then([&] {
    for (int control : kResultFields) {
      before[control] = hover(control);
    }
  });
  type_worked_example(script)
      .click(IDD_MAIN, IDC_GENERATE)
      .dismiss()
      .then([&] {
        for (int control : kResultFields) {
          after[control] = hover(control);
        }
        on_a_requirement = hover(IDC_VCC);
      })
      .type(IDD_MAIN, IDC_R7, "abc")
      .then([&] { typed_nonsense = hover(IDC_R7); })
      .click(IDD_MAIN, IDC_QUIT);
  EXPECT_EQ(run(script), 57005);

  for (int control : kResultFields) {
    EXPECT_EQ(before[control], "") << control;
  }
  const std::string hint = "\nClic droit : pièces normalisées, courbe de l'enveloppe";
  EXPECT_EQ(
      after,
      (std::map<int, std::string>{
          {IDC_R1_MAX,
           "R1 Max = 5,668 kΩ\nAvec le potard de 10 kΩ (Niveau 2 !) : 13,08 kΩ "
           "en parallèle\nÀ acheter (E24) : 15 kΩ en parallèle — marron, vert, orange, or\n13 kΩ "
           "ne suffit pas pour atteindre 0,5 s\nE12 : 12 kΩ (−8,3 %)\nE24 : 13 kΩ (−0,6 %)\nE96 : "
           "13 kΩ (−0,6 %)" +
               hint},
          {IDC_R2, "R2 = 1,606 kΩ\nÀ acheter (E24) : 1,6 kΩ — marron, bleu, rouge, or\nE12 : 1,5 "
                   "kΩ (−6,6 %)\nE24 : 1,6 kΩ (−0,4 %)\nE96 : 1,62 kΩ (+0,9 %)" +
                       hint},
          {IDC_R4_MIN, "R4 Min = 3,52 kΩ (une position du potard R3+R4)\nE12 : 3,3 kΩ "
                       "(−6,2 %)\nE24 : 3,6 kΩ (+2,3 %)\nE96 : 3,48 kΩ (−1,1 %)" +
                           hint},
          {IDC_R4_MAX, "R4 Max = 4,987 kΩ (une position du potard R3+R4)\nE12 : 4,7 kΩ "
                       "(−5,8 %)\nE24 : 5,1 kΩ (+2,3 %)\nE96 : 4,99 kΩ (+0,1 %)" +
                           hint},
          {IDC_R6_MAX,
           "R6 Max = 36,41 kΩ\nAvec le potard de 50 kΩ (Niveau 2 !) : 134 kΩ en "
           "parallèle\nÀ acheter (E24) : 150 kΩ en parallèle — marron, vert, jaune, or\n130 kΩ ne "
           "suffit pas pour atteindre 0,5 s\nE12 : 120 kΩ (−10,4 %)\nE24 : 130 kΩ (−3 %)\nE96 : "
           "133 kΩ (−0,7 %)" +
               hint},
          {IDC_R7, "R7 = 9,102 kΩ\nÀ acheter (E24) : 9,1 kΩ — blanc, marron, rouge, or\nE12 : 10 "
                   "kΩ (+9,9 %)\nE24 : 9,1 kΩ (0 %)\nE96 : 9,09 kΩ (−0,1 %)" +
                       hint},
          {IDC_R8_MAX,
           "R8 Max = 6 kΩ\nAvec le potard de 10 kΩ (Niveau 2 !) : 15 kΩ en "
           "parallèle\nÀ acheter (E24) : 16 kΩ en parallèle — marron, bleu, orange, or\n15 kΩ ne "
           "suffit pas pour atteindre 0,5 s\nE12 : 15 kΩ (0 %)\nE24 : 15 kΩ (0 %)\nE96 : 15 kΩ (0 "
           "%)" +
               hint},
          {IDC_R9, "R9 = 4 kΩ\nÀ acheter (E24) : 3,9 kΩ — orange, blanc, rouge, or\nE12 : 3,9 kΩ "
                   "(−2,5 %)\nE24 : 3,9 kΩ (−2,5 %)\nE96 : 4,02 kΩ (+0,5 %)" +
                       hint},
      }));
  EXPECT_EQ(on_a_requirement, "");
  EXPECT_EQ(typed_nonsense, "");
}

// A screen reader reads a result's tooltip as the field's description when
// the field takes the focus, as it stands then: nothing on an empty field,
// the standard values once generated, the new ones after a new generation.
// R3+R4 typed "4k7" (40 kΩ, as the fields read it) makes R2 negative. The
// generation's own success box stays; R2's tooltip sells nothing and says
// which requirements conflict, in the very words of the parts window.
TEST_F(ResultTooltips, ANegativeResultSellsNothingAndSaysWhichRequirementsConflict) {
  std::string r2, r7, parts_window;
  UserScript script;
  type_worked_example(script)
      .type(IDD_MAIN, IDC_R3R4, "4k7")
      .click(IDD_MAIN, IDC_GENERATE)
      .dismiss()
      .then([&] {
        r2 = hover(IDC_R2);
        r7 = hover(IDC_R7);
      });
  open_from_menu(script, kPartsItem)
      .then([&] { parts_window = dialog_text(IDD_PARTS, IDC_PARTS_VERDICTS); })
      .close(IDD_PARTS)
      .click(IDD_MAIN, IDC_QUIT);
  EXPECT_EQ(run(script), 57005);

  const std::string refusal =
      "R2 vaut −4,923 kΩ : une résistance nulle ou négative, ça ne s'achète pas ! Decay min "
      "(0,2 s) est trop court pour ce diviseur : sa résistance de Thévenin seule (8,923 kΩ à R4 "
      "Min) donne déjà 0,446 s. Allonge Decay min, ou prends un potard R3+R4 et un R5 plus "
      "petits.";
  EXPECT_EQ(r2, refusal + "\nClic droit : pièces normalisées, courbe de l'enveloppe");
  EXPECT_EQ(parts_window.rfind(refusal, 0), 0u) << parts_window;
  // The other fields still name what the shops sell near their values.
  EXPECT_EQ(r7.rfind("R7 = 9,102 kΩ\nE12 : ", 0), 0u) << r7;
}

TEST_F(ResultTooltips, AreTheDescriptionsAScreenReaderReadsOnFocus) {
  struct Read {
    std::string description, tip;
  } empty, generated, regenerated;
  // Gives R2 the focus, then reads what a screen reader and the mouse get.
  const auto read_r2 = [](UserScript &script, Read &read) -> UserScript & {
    return script.click(IDD_MAIN, IDC_R2).then([&read] {
      read = {accessible_description(find_dialog(IDD_MAIN), IDC_R2), hover(IDC_R2)};
    });
  };
  UserScript script;
  read_r2(script, empty);
  type_worked_example(script).click(IDD_MAIN, IDC_GENERATE).dismiss();
  read_r2(script, generated).type(IDD_MAIN, IDC_C, "22u").click(IDD_MAIN, IDC_GENERATE).dismiss();
  read_r2(script, regenerated).click(IDD_MAIN, IDC_QUIT);
  EXPECT_EQ(run(script), 57005);

  EXPECT_EQ(empty.description, "");
  EXPECT_TRUE(generated.description.starts_with("R2 = 1,606 kΩ\n")) << generated.description;
  EXPECT_EQ(generated.description, generated.tip);
  EXPECT_NE(regenerated.description, generated.description);
  EXPECT_EQ(regenerated.description, regenerated.tip);
}

// The series picked in "Pièces normalisées" is the session's: the tooltips
// name its parts, the envelope plots its build, the dialog opens on it again.
TEST_F(ResultTooltips, FollowTheSeriesPickedInThePartsDialog) {
  std::string r9_tip, envelope_note;
  LRESULT reopened_on = -1;
  UserScript script;
  type_worked_example(script).click(IDD_MAIN, IDC_GENERATE).dismiss();
  open_from_menu(script, kPartsItem)
      .select(IDD_PARTS, IDC_PARTS_SERIES, 4) // E96
      .close(IDD_PARTS)
      .then([&] { r9_tip = hover(IDC_R9); });
  open_from_menu(script, kEnvelopeItem)
      .then([&] {
        process_events();
        envelope_note = dialog_text(IDD_ENVELOPE, IDC_ENVELOPE_NOTE);
      })
      .close(IDD_ENVELOPE);
  open_from_menu(script, kPartsItem)
      .then([&] {
        reopened_on =
            SendDlgItemMessageW(find_dialog(IDD_PARTS), IDC_PARTS_SERIES, CB_GETCURSEL, 0, 0);
      })
      .close(IDD_PARTS)
      .click(IDD_MAIN, IDC_QUIT);
  EXPECT_EQ(run(script), 57005);

  EXPECT_EQ(r9_tip, "R9 = 4 kΩ\nÀ acheter (E96) : 3,92 kΩ — orange, blanc, rouge, marron, "
                    "marron\n4,02 kΩ, plus proche, ne descend pas à 0,2 s\nE12 : 3,9 kΩ (−2,5 "
                    "%)\nE24 : 3,9 kΩ (−2,5 %)\nE96 : 4,02 kΩ (+0,5 "
                    "%)\nClic droit : pièces normalisées, courbe de l'enveloppe");
  EXPECT_EQ(envelope_note, "Montage en E96 (voir « Pièces normalisées »), note tenue 1,3 s.");
  EXPECT_EQ(reopened_on, 4);
}

// "Fiche de TP…": refused before any design, then saved where the user says
// and handed to the desktop's browser.
TEST_F(MainContextMenu, SavesTheLabSheetAndOpensItInTheBrowser) {
  ScratchFolder folder;
  forget_opened_documents();
  UserScript script;
  open_from_menu(script, kLabSheetItem).dismiss();
  type_worked_example(script).click(IDD_MAIN, IDC_GENERATE).dismiss();
  open_from_menu(script, kLabSheetItem)
      .save_as(folder.file("fiche été.html"), 0)
      .click(IDD_MAIN, IDC_QUIT);
  EXPECT_EQ(run(script), 57005);

  const Texts messages = journal_entries("message");
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_EQ(
      messages[0].rfind("message to 3354 | Pas de fiche ! | Pas de valeurs, pas de pièces !", 0),
      0u)
      << messages[0];
  EXPECT_EQ(folder.names(), Texts{"fiche été.html"});
  const std::string sheet = read_file(folder.file("fiche été.html"));
  EXPECT_EQ(sheet.rfind("<!DOCTYPE html>", 0), 0u);
  for (const char *heading :
       {"<h2>1. Le cahier des charges</h2>", "<h2>5. Mesures</h2>", "<mi>Release min</mi>",
        "série E24", "Tirets : simulation ngspice, NE555 bipolaire"}) {
    EXPECT_NE(sheet.find(heading), std::string::npos) << heading;
  }
  EXPECT_EQ(opened_documents(), Texts{folder.file("fiche été.html")});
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
    {"a negative result", IDC_R2, "-4923",
     "R2 = −4,923 kΩ : une résistance négative, ça ne s'achète pas !" + kHint},
    {"a negative potentiometer's maximum", IDC_R6_MAX, " -4551",
     "R6 Max = −4,551 kΩ : une résistance négative, ça ne s'achète pas !" + kHint},
    {"potentiometer too small", IDC_R1_MAX, "12k",
     "R1 Max = 12 kΩ\nLe potard de 10 kΩ est trop petit : prends-en un plus gros au « Niveau 2 ! "
     "»" +
         kHint},
};

TEST(ResultTooltipText, TableOfFields) {
  for (const TooltipCase &c : kTooltipCases) {
    EXPECT_EQ(result_tooltip(c.control, c.field, kTemplateRatings), c.tip) << c.name;
  }
}
} // namespace

namespace {
// With the design's parts: the part to buy comes first, in the series of the
// parts, when the field shows the design's own value.
TEST(ResultTooltipText, NamesThePartToBuyOfTheDesignShown) {
  EngineState state;
  state.sheet.vcc = 15;
  state.sheet.vd = 0.7;
  state.sheet.c = 10e-6;
  state.sheet.r3r4 = 10e3;
  state.sheet.r5 = 1e3;
  state.sheet.attack_min = 0.1;
  state.sheet.attack_max = 0.5;
  state.sheet.decay_min = 0.2;
  state.sheet.decay_max = 0.5;
  state.sheet.sustain_min = 5.5;
  state.sheet.sustain_max = 7.5;
  state.sheet.release_min = 0.2;
  state.sheet.release_max = 0.5;
  // As a verification of hand-worked values leaves the sheet.
  state.sheet.r1_max = 5668;
  state.sheet.r2 = 1606;
  state.sheet.r4_min = 3520;
  state.sheet.r4_max = 4987;
  state.sheet.r6_max = 36410;
  state.sheet.r7 = 9102;
  state.sheet.r8_max = 6000;
  state.sheet.r9 = 4000;
  thevenin_step(state.sheet);
  const auto e12 =
      std::get<DesignParts>(design_parts(state.sheet, true, kTemplateRatings, Series::e12));
  const auto weak_r8 =
      std::get<DesignParts>(design_parts(state.sheet, true, {10e3, 50e3, 6050}, Series::e24));
  const auto e24 =
      std::get<DesignParts>(design_parts(state.sheet, true, kTemplateRatings, Series::e24));
  // A robust design's parts as the worked example's gives them, R8 left alone on its pot.
  DesignParts robust = e24;
  robust.fixed[0].chosen = 910;
  robust.pots[1].pot = 100e3;
  robust.pots[1].chosen = 110e3;
  robust.pots[2].chosen = INFINITY;

  struct Case {
    const char *name;
    int control;
    const char *field;
    const DesignParts *parts;
    const DesignParts *robust;
    PotRatings ratings;
    std::string tip;
  };
  const Case cases[] = {
      {"a fixed resistor whose nearest value is too large", IDC_R7, "9102", &e12, nullptr,
       kTemplateRatings,
       "R7 = 9,102 kΩ\nÀ acheter (E12) : 8,2 kΩ — gris, rouge, rouge, argent\n10 kΩ, plus proche, "
       "ne descend pas à 0,1 s\nE12 : 10 kΩ (+9,9 %)\nE24 : 9,1 kΩ (0 %)\nE96 : 9,09 kΩ (−0,1 %)" +
           kHint},
      {"a value typed otherwise than the field shows it", IDC_R9, "4k", &e12, nullptr,
       kTemplateRatings,
       "R9 = 4 kΩ\nÀ acheter (E12) : 3,9 kΩ — orange, blanc, rouge, argent\nE12 : 3,9 kΩ (−2,5 "
       "%)\nE24 : 3,9 kΩ (−2,5 %)\nE96 : 4,02 kΩ (+0,5 %)" +
           kHint},
      {"a field no longer showing the design", IDC_R2, "1,8k", &e12, nullptr, kTemplateRatings,
       "R2 = 1,8 kΩ\nE12 : 1,8 kΩ (0 %)\nE24 : 1,8 kΩ (0 %)\nE96 : 1,82 kΩ (+1,1 %)" + kHint},
      {"a potentiometer no resistor can help",
       IDC_R8_MAX,
       "6000",
       &weak_r8,
       nullptr,
       {10e3, 50e3, 6050},
       "R8 Max = 6 kΩ\nAvec le potard de 6,05 kΩ (Niveau 2 !) : 726 kΩ en parallèle\nÀ acheter "
       "(E24) : rien ne suffit. Le potard R8 de 6,05 kΩ est trop faible : pour atteindre 0,5 s, il "
       "faudrait 6,1 kΩ au potard seul, sans rien en parallèle. Prends-en un plus gros au « Niveau "
       "2 "
       "! »\nE12 : 680 kΩ (−6,3 %)\nE24 : 750 kΩ (+3,3 %)\nE96 : 732 kΩ (+0,8 %)" +
           kHint},
      {"a robust design's fixed resistor", IDC_R2, "1606", &e24, &robust, kTemplateRatings,
       "R2 = 1,606 kΩ\nÀ acheter (conception robuste, E24) : 910 Ω — blanc, marron, marron, "
       "or\nE12 : 1,5 kΩ (−6,6 %)\nE24 : 1,6 kΩ (−0,4 %)\nE96 : 1,62 kΩ (+0,9 %)" +
           kHint},
      {"a robust design's resistor beside a larger pot", IDC_R6_MAX, "36410", &e24, &robust,
       kTemplateRatings,
       "R6 Max = 36,41 kΩ\nAvec le potard de 50 kΩ (Niveau 2 !) : 134 kΩ en parallèle\nÀ acheter "
       "(conception robuste, E24) : 110 kΩ en parallèle d'un potard de 100 kΩ — marron, marron, "
       "jaune, or\nE12 : 120 kΩ (−10,4 %)\nE24 : 130 kΩ (−3 %)\nE96 : 133 kΩ (−0,7 %)" +
           kHint},
      {"a robust design's pot alone, no resistor to paint", IDC_R8_MAX, "6000", &e24, &robust,
       kTemplateRatings,
       "R8 Max = 6 kΩ\nAvec le potard de 10 kΩ (Niveau 2 !) : 15 kΩ en parallèle\nÀ acheter "
       "(conception robuste, E24) : un potard de 10 kΩ seul\nE12 : 15 kΩ (0 %)\nE24 : 15 kΩ (0 "
       "%)\nE96 : 15 kΩ (0 %)" +
           kHint},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(result_tooltip(c.control, c.field, c.ratings, c.parts, c.robust), c.tip) << c.name;
  }
}
} // namespace
