// The lab sheet: the working of the worked example, line by line, and what
// the page holds.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <optional>
#include <variant>

#include "documents/lab_sheet.h"
#include "engine/envelope.h"
#include "engine/formulas.h"
#include "engine/robust_design.h"
#include "tests/engine/worked_example_parts.h"

namespace {

std::vector<std::string> texts(const std::vector<CalculationStep> &steps) {
  std::vector<std::string> lines;
  for (const CalculationStep &step : steps) {
    lines.push_back(step.text);
  }
  return lines;
}

TEST(LabSheet, WorksTheExampleOutStepByStepAsTheProgramShowsIt) {
  const EngineState state = generated_worked_example();
  const std::vector<CalculationStep> steps = calculation_steps(state.sheet, kTemplateRatings);
  EXPECT_EQ(texts(steps),
            (std::vector<std::string>{
                "R9 = Release min / (5 C) = 0,2 s / (5 × 10 µF) = 4000 Ω",
                "R8 Max = Release max / (5 C) − Release min / (5 C) = 0,5 s / (5 × 10 µF) − 0,2 s "
                "/ (5 × 10 µF) = 6000 Ω",
                "R7 = Attack min / (1,09861229 C) = 0,1 s / (1,09861229 × 10 µF) = 9102 Ω",
                "R6 Max = Attack max / (1,09861229 C) − R7 = 0,5 s / (1,09861229 × 10 µF) − "
                "9,10239 kΩ = 36410 Ω",
                "R4 Min = (Sustain min − Vd) (R3+R4 + R5) / Vcc = (5,5 V − 0,7 V) × (10 kΩ + 1 kΩ) "
                "/ (15 V) = 3520 Ω",
                "R4 Max = (Sustain max − Vd) (R3+R4 + R5) / Vcc = (7,5 V − 0,7 V) × (10 kΩ + 1 kΩ) "
                "/ (15 V) = 4987 Ω",
                "Rth bas = R4 Min (R3 + R5) / (R3+R4 + R5) = 3,52 kΩ × (6,48 kΩ + 1 kΩ) / (10 "
                "kΩ + 1 kΩ) = 2,3936 kΩ",
                "Rth haut = R4 Max (R3 + R5) / (R3+R4 + R5) = 4,98667 kΩ × (5,01333 kΩ + 1 kΩ) "
                "/ (10 kΩ + 1 kΩ) = 2,72604 kΩ",
                "R2 = Decay min / (5 C) − Rth bas = 0,2 s / (5 × 10 µF) − 2,3936 kΩ = 1606 Ω",
                "R1 Max = Decay max / (5 C) − R2 − Rth haut = 0,5 s / (5 × 10 µF) − 1,6064 kΩ − "
                "2,72604 kΩ = 5668 Ω",
                "R1 ∥ = (R1 Max × Potard R1) / (Potard R1 − R1 Max) = (5,66756 kΩ × 10 kΩ) / (10 "
                "kΩ − 5,66756 kΩ) = 13082 Ω",
                "R6 ∥ = (R6 Max × Potard R6) / (Potard R6 − R6 Max) = (36,4096 kΩ × 50 kΩ) / (50 "
                "kΩ − 36,4096 kΩ) = 133953 Ω",
                "R8 ∥ = (R8 Max × Potard R8) / (Potard R8 − R8 Max) = (6 kΩ × 10 kΩ) / (10 kΩ − 6 "
                "kΩ) = 15000 Ω",
            }));
  for (const CalculationStep &step : steps) {
    EXPECT_EQ(step.mathml.rfind("<math display=\"block\"><mrow>", 0), 0u) << step.text;
    EXPECT_EQ(step.mathml.substr(step.mathml.size() - 14), "</mrow></math>") << step.text;
  }
}

// After "Vérifier", the sheet holds the student's own values: a step gives
// its formula's value, never an equation that does not hold, then the value
// typed with the verification's verdict. A typed value the formula gives
// leaves the step as it is.
TEST(LabSheet, AfterAVerificationEachStepGivesItsFormulasValueThenTheTypedOne) {
  const EngineState generated = generated_worked_example();
  DesignSheet typed = generated.sheet;
  typed.r2 = 1900;      // 294 Ω over: outside the ±200 Ω of the check
  typed.r9 = 4500;      // 500 Ω over: inside its ±1000 Ω
  typed.r6_max = 36410; // the value shown: the formula's, to the ohm
  thevenin_step(typed); // as "Vérifier" makes it from the typed marks
  const std::vector<std::string> lines = texts(calculation_steps(typed, kTemplateRatings));
  EXPECT_EQ(lines[0], "R9 = Release min / (5 C) = 0,2 s / (5 × 10 µF) = 4000 Ω (Tu as mis 4500 Ω "
                      ": « Vérifier » l'accepte (à 1 kΩ près).)");
  EXPECT_EQ(lines[3], texts(calculation_steps(generated.sheet, kTemplateRatings))[3]);
  EXPECT_EQ(lines[8], "R2 = Decay min / (5 C) − Rth bas = 0,2 s / (5 × 10 µF) − 2,3936 kΩ = "
                      "1606 Ω (Tu as mis 1900 Ω : « Vérifier » le refuse (à 200 Ω près).)");
  // R1 Max is worked out with the student's own R2, as the check judges it.
  EXPECT_EQ(lines[9], "R1 Max = Decay max / (5 C) − R2 − Rth haut = 0,5 s / (5 × 10 µF) − 1,9 kΩ "
                      "− 2,72604 kΩ = 5374 Ω (Tu as mis 5668 Ω : « Vérifier » l'accepte (à 300 Ω "
                      "près).)");
}

// Rth bas is the smaller of the two Thévenin resistances, whichever mark
// gives it: R2 is worked with it, R1 Max with the other.
TEST(LabSheet, NamesTheSmallerTheveninResistanceRthBasWhicheverMarkGivesIt) {
  DesignSheet sheet = generated_worked_example().sheet;
  sheet.r4_max = 9000; // past the middle of R3+R4 + R5: its divider is the smaller
  thevenin_step(sheet);
  const std::vector<std::string> lines = texts(calculation_steps(sheet, kTemplateRatings));
  EXPECT_EQ(lines[6], "Rth bas = R4 Max (R3 + R5) / (R3+R4 + R5) = 9 kΩ × (1 kΩ + 1 kΩ) / (10 kΩ "
                      "+ 1 kΩ) = 1,63636 kΩ");
  EXPECT_EQ(lines[7].substr(0, 23), "Rth haut = R4 Min (R3 +");
  EXPECT_NE(lines[8].find("− Rth bas = 0,2 s / (5 × 10 µF) − 1,63636 kΩ"), std::string::npos);
}

std::size_t count(const std::string &text, const std::string &part) {
  std::size_t found = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
    ++found;
  }
  return found;
}

// The envelope plot with a real NE555's curves dashed over it when the
// caller can simulate, a word that it could not otherwise, and nothing of
// it when no simulation was asked for (the fuzzers). The runner here hands
// back the formulas' own curves, a stand-in for ngspice's.
TEST(LabSheet, DrawsTheSimulatedNe555WhenThereIsOne) {
  const EngineState state = generated_worked_example();
  const DesignParts parts = parts_of(state);
  std::optional<NetlistRequest> asked;
  const auto sheet_with = [&](SimulationOutcome outcome) {
    return lab_sheet_of(state.sheet, parts, "9.9", "13/12/2026", false,
                        [&](const NetlistRequest &request) {
                          asked = request;
                          return outcome;
                        });
  };
  const std::string plain = lab_sheet_of(state.sheet, parts, "9.9", "13/12/2026");
  const Envelope formulas = envelope(parts.build, default_gate(parts.build));
  const std::string simulated =
      sheet_with(SimulatedCurves{formulas.at_min.points, formulas.at_max.points});
  ASSERT_TRUE(asked);
  EXPECT_EQ(asked->model, timer_model("ne555"));
  EXPECT_EQ(asked->gate, formulas.gate);
  EXPECT_EQ(asked->duration, formulas.duration);
  EXPECT_EQ(asked->build.r7, parts.build.r7);

  constexpr const char *kDashed = "stroke-dasharray";
  constexpr const char *kLegend = "Tirets : simulation ngspice, NE555 bipolaire";
  constexpr const char *kCaption = "En tirets : le même montage simulé par ngspice avec un vrai "
                                   "NE555 (sortie 1 à 1,3\u00a0V sous Vcc aux courants du "
                                   "montage, diodes 1N4148), ce que montrera l'oscilloscope.";
  EXPECT_EQ(count(simulated, kDashed), count(plain, kDashed) + 2); // the two curves
  EXPECT_EQ(count(simulated, kLegend), 1u);
  EXPECT_EQ(count(simulated, kCaption), 1u);
  EXPECT_EQ(count(plain, kLegend) + count(plain, kCaption) + count(plain, "NE555 non disponible"),
            0u);

  const std::string refused = sheet_with(Refusal{"Pas de simulation : pas de ngspice"});
  EXPECT_EQ(count(refused, "<p class=\"note\">Simulation d'un vrai NE555 non disponible pour "
                           "cette fiche. Pas de simulation : pas de ngspice. Le tracé est celui "
                           "des formules ; la ligne « Sur la plaque d'essai » dit ce qu'un vrai "
                           "555 change.</p>"),
            1u);
  EXPECT_EQ(count(refused, kDashed), count(plain, kDashed));
  EXPECT_EQ(count(refused, kLegend), 0u);
  // The closed form's line is there in every case.
  for (const std::string *sheet : {&plain, &simulated, &refused}) {
    EXPECT_EQ(count(*sheet, "<p>Sur la plaque d'essai :"), 1u);
  }
}

// A robust design made for a bipolar 555 is judged on its sheet with that
// 555: its share reaches the target there, where the formulas' 555 would
// find its attacks too quick.
TEST(LabSheet, JudgesADesignForARealTimerWithIt) {
  const EngineState state = generated_worked_example();
  RobustRequest request;
  request.tolerances.timer = timer_model("ne555");
  request.tolerances.runs = 2000;
  const auto design = robust_design(state.sheet, true, kTemplateRatings, request);
  ASSERT_TRUE(std::holds_alternative<RobustDesign>(design));
  const DesignParts &parts = std::get<RobustDesign>(design).parts;
  const auto share_on = [&](const std::string &sheet) {
    const std::size_t end = sheet.find("\u00a0% tiennent tout le cahier des charges");
    const std::size_t start = sheet.rfind(' ', end - 1) + 1;
    std::string share = sheet.substr(start, end - start);
    std::replace(share.begin(), share.end(), ',', '.');
    return std::stod(share);
  };
  const std::string real =
      lab_sheet_of(state.sheet, parts, "9.9", "13/12/2026", true, {}, timer_model("ne555"));
  const std::string formulas = lab_sheet_of(state.sheet, parts, "9.9", "13/12/2026", true);
  EXPECT_NE(real.find("<p>Tolérances (tout est jugé avec un NE555 bipolaire et de vraies diodes, "
                      "comme sur la plaque) : résistances 5\u00a0%"),
            std::string::npos);
  EXPECT_GE(share_on(real), 94);
  // Its attacks, too quick by a quarter for the formulas' 555, miss in more
  // than half the builds.
  EXPECT_LT(share_on(formulas), 50);
  EXPECT_EQ(count(real, "verdict-bad\">RATÉ"), 0u);
  EXPECT_EQ(count(formulas, "tout est jugé"), 0u);
}

// The text of the first element of a class, tags left out.
std::string first_of_class(const std::string &page, const std::string &css) {
  const std::size_t at = page.find("class=\"" + css + "\"");
  if (at == std::string::npos) {
    return {};
  }
  std::string text;
  bool in_tag = false;
  for (std::size_t i = page.find('>', at) + 1; page.compare(i, 4, "</p>") != 0; ++i) {
    if (page[i] == '<' || page[i] == '>') {
      in_tag = page[i] == '<';
    } else if (!in_tag) {
      text += page[i];
    }
  }
  return text;
}

// A sheet whose parts make fewer than half of the builds good says so before
// anything else and, for exact parts, names the robust design made with the
// program's defaults as the one to build; its corrigé's working then leads
// from each exact value to the part bought, with the margin its stage keeps.
// A robust design kept by the front has its margins shown; judged with
// another 555 than its own, too few of its builds pass, and the sheet says
// so without offering another.
TEST(LabSheet, PutsTheVerdictFirstWhenFewerThanHalfTheBuildsPass) {
  const EngineState state = generated_worked_example();
  const DesignParts exact = parts_of(state);
  const auto made = robust_design(state.sheet, true, kTemplateRatings, RobustRequest{});
  ASSERT_TRUE(std::holds_alternative<RobustDesign>(made));
  const RobustDesign &robust = std::get<RobustDesign>(made);
  RobustRequest for_ne555;
  for_ne555.tolerances.timer = timer_model("ne555");
  const RobustDesign real_timer =
      std::get<RobustDesign>(robust_design(state.sheet, true, kTemplateRatings, for_ne555));
  const std::string offer =
      "À lire d'abord ! Avec les pièces exactes, 1,07\u00a0% seulement des vrais montages "
      "(chaque pièce tirée au sort dans sa tolérance) tiennent tout le cahier des charges. "
      "Monte plutôt les pièces robustes, avec des marges (95\u00a0% visés), que 95,08\u00a0% des "
      "montages "
      "tiennent : ";
  // The student has no working: the parts are named in the box.
  const std::string to_the_student =
      offer + "R2 910\u00a0Ω, R7 7,5\u00a0kΩ, R9 3,3\u00a0kΩ, R1 : potard 10\u00a0kΩ ∥ "
              "56\u00a0kΩ, R6 : potard 100\u00a0kΩ ∥ 110\u00a0kΩ, R8 : potard 10\u00a0kΩ ∥ "
              "91\u00a0kΩ (la liste des pièces plus bas est celle des pièces exactes).";
  constexpr const char *kWorking =
      "Calculé → acheté : R2 1606\u00a0Ω → 910\u00a0Ω (decay min −17,4\u00a0%), R7 9102\u00a0Ω "
      "→ 7,5\u00a0kΩ (attack min −17,6\u00a0%), R9 4000\u00a0Ω → 3,3\u00a0kΩ (release min "
      "−17,5\u00a0%), R1 Max 5668\u00a0Ω → potard 10\u00a0kΩ ∥ 56\u00a0kΩ (decay max "
      "+21,2\u00a0%), R6 Max 36410\u00a0Ω → potard 100\u00a0kΩ ∥ 110\u00a0kΩ (attack max "
      "+31,6\u00a0%), R8 Max 6000\u00a0Ω → potard 10\u00a0kΩ ∥ 91\u00a0kΩ (release max "
      "+23,1\u00a0%).";
  const auto sheet = [&](const DesignParts &parts, bool kept, const TimerModel *timer,
                         SheetEdition edition, const RobustDesign *design) {
    return lab_sheet_of(state.sheet, parts, "9.9", "13/12/2026", kept, {}, timer, edition, design);
  };
  const struct {
    const char *what;
    std::string page;
    std::string verdict_starts; // empty: no verdict at the top
    bool offers;                // names the robust design to build
    bool margins;               // the working's way from the exact values to the parts
  } cases[] = {
      {"exact parts, corrigé", sheet(exact, false, nullptr, SheetEdition::answer_key, nullptr),
       offer + "le calcul dit d'où elles viennent.", true, true},
      {"exact parts, fiche élève", sheet(exact, false, nullptr, SheetEdition::student, nullptr),
       to_the_student, true, false},
      {"robust design kept", sheet(robust.parts, true, nullptr, SheetEdition::answer_key, &robust),
       "", false, true},
      {"robust design for a NE555 judged with the formulas' 555",
       sheet(real_timer.parts, true, nullptr, SheetEdition::answer_key, &real_timer),
       "À lire d'abord ! Avec ces pièces, 3", false, true},
  };
  for (const auto &c : cases) {
    const std::string verdict = first_of_class(c.page, "verdict-first");
    EXPECT_EQ(verdict.substr(0, c.verdict_starts.size()), c.verdict_starts) << c.what;
    EXPECT_EQ(verdict.empty(), c.verdict_starts.empty()) << c.what;
    if (!verdict.empty()) {
      EXPECT_LT(c.page.find("verdict-first"), c.page.find("<h2>1. Le cahier")) << c.what;
    }
    EXPECT_EQ(verdict.find("Monte plutôt") != std::string::npos, c.offers) << c.what;
    EXPECT_EQ(count(c.page, "Calculé → acheté : "), c.margins ? 1u : 0u) << c.what;
  }
  EXPECT_NE(cases[0].page.find(kWorking), std::string::npos);
  EXPECT_NE(cases[2].page.find(kWorking), std::string::npos);
}

// The page's body without its pictures, whose texts never break a line.
std::string without_pictures(const std::string &html) {
  std::string text;
  std::size_t at = html.find("<body>");
  for (std::size_t svg = html.find("<svg"); svg != std::string::npos; svg = html.find("<svg", at)) {
    text += html.substr(at, svg - at);
    at = html.find("</svg>", svg) + 6;
  }
  return text + html.substr(at);
}

// Where a number meets a unit in the page: the text between them, for each
// unit that follows a digit after a plain space, a MathML join or nothing.
std::vector<std::string> parted_units(const std::string &page) {
  constexpr const char *kUnits[] = {"kΩ", "Ω", "µF", "nF", "s", "V", "W", "%"};
  constexpr const char *kJoins[] = {" ", "</mn><mi>", "</mn><mo>&#x2062;</mo><mi>", "",
                                    "</mn><mtext>"};
  std::vector<std::string> parted;
  for (std::size_t i = 0; i + 1 < page.size(); ++i) {
    if (page[i] < '0' || page[i] > '9') {
      continue;
    }
    for (const char *join : kJoins) {
      for (const char *unit : kUnits) {
        const std::string joined = std::string(join) + unit;
        if (page.compare(i + 1, joined.size(), joined) != 0) {
          continue;
        }
        const std::size_t after = i + 1 + joined.size();
        if (after < page.size() && std::isalpha(static_cast<unsigned char>(page[after]))) {
          continue; // a word: "2 sur 3", "15 Vcc"
        }
        parted.push_back(page.substr(i > 10 ? i - 10 : 0, 24));
      }
    }
  }
  return parted;
}

// The student's sheet holds what is handed out, never the answers: no
// working, no windows, no verdict; the corrigé holds both, and is what a
// sheet is when no edition is named.
TEST(LabSheet, TheStudentsSheetHoldsNoAnswer) {
  const EngineState state = generated_worked_example();
  const DesignParts parts = parts_of(state);
  const std::string student = lab_sheet_of(state.sheet, parts, "9.9", "13/12/2026", false, {},
                                           nullptr, SheetEdition::student);
  const std::string answers = lab_sheet_of(state.sheet, parts, "9.9", "13/12/2026", false, {},
                                           nullptr, SheetEdition::answer_key);
  EXPECT_EQ(answers, lab_sheet_of(state.sheet, parts, "9.9", "13/12/2026"));
  const struct {
    const char *part;
    std::size_t in_student, in_answers;
  } parts_of_sheet[] = {
      {"<th scope=\"row\">Nom</th>", 1, 0},
      {"<div class=\"working\">", 1, 0},
      {"<math", 0, 13},
      {"Fenêtre avec un", 0, 1},
      {"Ce que le montage donnera", 0, 1},
      {"OK, ça passe", 0, 4},
      {"<td class=\"blank\">", 16, 8},
      {"aria-label=\"Schéma du montage\"", 1, 1},
      {"aria-label=\"Plan de câblage\"", 0, 1},
      {"aria-label=\"Où placer les curseurs", 1, 1},
      {"<table class=\"parts\">", 1, 1},
      {"aria-label=\"1,6\u00a0kΩ : marron, bleu, rouge, or\"", 1, 1},
  };
  for (const auto &expected : parts_of_sheet) {
    EXPECT_EQ(count(student, expected.part), expected.in_student) << expected.part;
    EXPECT_EQ(count(answers, expected.part), expected.in_answers) << expected.part;
  }
  EXPECT_NE(student.find("<h2>4. Mesures</h2>"), std::string::npos);
  EXPECT_NE(answers.find("<h2>5. Mesures</h2>"), std::string::npos);
}

// Wherever the page may break a line (its text, the formulas), a number
// keeps its unit: a no-break space between them, in MathML as in the text.
TEST(LabSheet, NeverPartsANumberFromItsUnit) {
  const EngineState state = generated_worked_example();
  for (const SheetEdition edition : {SheetEdition::answer_key, SheetEdition::student}) {
    const std::string page = without_pictures(lab_sheet_of(
        state.sheet, parts_of(state), "9.9", "13/12/2026", false, {}, nullptr, edition));
    EXPECT_EQ(parted_units(page), std::vector<std::string>{});
    EXPECT_NE(page.find("0,2\u00a0s"), std::string::npos);
  }
  const std::string mathml = calculation_steps(state.sheet, kTemplateRatings)[0].mathml;
  EXPECT_NE(mathml.find("<mn>4000</mn><mtext>&#xA0;Ω</mtext>"), std::string::npos) << mathml;
}

} // namespace
