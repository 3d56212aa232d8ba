// The lab sheet as one HTML file: styles inline, the plot inline as SVG, the
// formulas as MathML; no script, no network; print styles for A4 portrait.

#include <cmath>
#include <cstring>
#include <map>

#include "documents/breadboard_figure.h"
#include "documents/colour_bands.h"
#include "documents/cursor_figure.h"
#include "documents/envelope_figure.h"
#include "documents/lab_sheet.h"
#include "documents/measurement_section.h"
#include "documents/schematic_figure.h"
#include "documents/sheet_html.h"
#include "documents/sheet_verdict.h"
#include "documents/shopping_list.h"
#include "engine/circuit.h"
#include "engine/realistic_formulas.h"
#include "engine/robust_design.h"
#include "engine/stage_definitions.h"
#include "engine/timer_ranges.h"
#include "wording/engineering_text.h"

namespace {

// The whole stylesheet goes inline into the head. Each @page margin and size is for A4 portrait.
// section.measurement and section.measures start a new printed page. Tables, rows, steps and
// figures avoid being split across pages. The student's measures section has no class, so it does
// not force a page break.
constexpr const char *kStyle = R"(
@page { size: A4 portrait; margin: 10mm 14mm; }
body { font-family: "DejaVu Sans", Arial, sans-serif; font-size: 8.5pt; line-height: 1.15;
       color: #111; max-width: 180mm; margin: 0 auto; }
header { border-bottom: 2px solid #1c5d99; margin-bottom: 6pt; }
h1 { font-size: 15pt; margin: 0 0 2pt; color: #1c5d99; }
h2 { font-size: 11pt; margin: 4pt 0 2pt; color: #1c5d99; break-after: avoid; }
p { margin: 2pt 0; }
table { border-collapse: collapse; width: 100%; margin: 2pt 0 4pt; break-inside: avoid; }
tr { break-inside: avoid; }
th, td { border: 1px solid #999; padding: 0.8pt 3pt; text-align: left; vertical-align: top; }
th { background: #e8eef6; }
td.num { text-align: right; white-space: nowrap; }
td.blank { width: 28%; height: 8mm; }
section.measurement { break-before: page; }
table.parts { font-size: 7.5pt; line-height: 1.1; }
table.parts td { padding: 0.2pt 3pt; }
table.parts td:nth-child(2) { white-space: nowrap; }
td.bands { padding: 0 2pt; vertical-align: middle; }
td.bands svg { display: block; width: 12mm; height: 3.4mm; }
section.measures { break-before: page; }
th[scope="row"] { white-space: nowrap; }
ol.steps { margin: 0; padding-left: 18pt; columns: 1; }
ol.steps li { break-inside: avoid; margin: 0 0 2pt; }
p.typed { margin: 0 0 2pt; font-style: italic; }
math[display="block"] { display: block; margin: 0; font-size: 8.5pt; }
figure { margin: 4pt 0; break-inside: avoid; }
figure svg { display: block; width: 100%; height: auto; max-height: 56mm; }
figure.full svg { max-height: none; }
figure.cursors svg { max-height: 48mm; }
.pair { display: flex; gap: 8pt; align-items: flex-start; }
.pair table { flex: 1; }
table.fields td { height: 7mm; }
div.working { border: 1px solid #999; height: 64mm; }
figcaption { font-size: 8.5pt; color: #444; }
.verdict-bad { color: #a40000; font-weight: bold; }
p.verdict-first { border: 1.5pt solid #a40000; padding: 1pt 4pt; margin: 0 0 3pt; font-size: 8pt; }
p.verdict-first strong { color: #a40000; }
.note { font-size: 8pt; color: #444; }
@media print { a { color: inherit; text-decoration: none; } }
)";

// Every plain text that goes into the page passes through this first. Markup built here, such as
// the <b> stage names or MathML, is appended outside it so it stays markup.
std::string escaped(const std::string &text) { return page_text(text); }

// Sustain is a level in volts. Attack, decay and release are times. Both formatters receive 4.
std::string value_of(Stage stage, double value) {
  return stage == Stage::sustain ? format_volts(value, 4) : format_seconds(value, 4);
}

// Prints a range as "min … max" in the stage's own unit.
std::string range_text(Stage stage, Range range) {
  return value_of(stage, range.min) + " … " + value_of(stage, range.max);
}

// Two tables side by side in a flex .pair. On the left are the imposed component values. On the
// right are the required minimum and maximum of each stage, in kStageNames order.
std::string sheet_section(const DesignSheet &s) {
  // Keeping each label with its formatted value in one array lets the loop below write the rows
  // without indexes.
  const struct {
    const char *what;
    std::string value;
  } rows[] = {
      {"Alimentation Vcc", format_volts(s.vcc, 6)},
      {"Chute de tension des diodes Vd", format_volts(s.vd, 6)},
      {"Condensateur C", format_farads(s.c, 6)},
      {"Potard de sustain R3+R4", format_ohms(s.r3r4, 6)},
      {"Résistance R5", format_ohms(s.r5, 6)},
  };
  std::string html = "<section><h2>1. Le cahier des charges</h2><div class=\"pair\"><table>" +
                     header_row({"Composant imposé", "Valeur"});
  for (const auto &row : rows) {
    html +=
        "<tr><th scope=\"row\">" + escaped(row.what) + "</th>" + cell(row.value, "num") + "</tr>";
  }
  html += "</table><table>" + header_row({"Étage", "Minimum", "Maximum"});
  for (const StageName &name : kStageNames) {
    // The required range comes from the sheet itself for each stage, so both ends are in that
    // stage's unit.
    const Range required = required_range(s, name.stage);
    html += "<tr><th scope=\"row\">" + escaped(std::string(name.label)) + "</th>" +
            cell(value_of(name.stage, required.min), "num") +
            cell(value_of(name.stage, required.max), "num") + "</tr>";
  }
  // R3 and R4 are first named here: the two parts of one potentiometer.
  return html + "</table></div><p class=\"note\">R3+R4 est le potard de sustain : son curseur "
                "partage sa piste en R3, côté R5, et R4, côté broche 7 du 555 (R3 = R3+R4 − R4). "
                "Tourner le curseur vers la broche 7 baisse le sustain.</p></section>";
}

// The corrigé's worked calculation as an ordered list. Each step brings its MathML, which is put
// in unescaped, and an italic line of typed text when it has one.
std::string steps_section(const DesignSheet &s, PotRatings ratings) {
  std::string html = "<section><h2>2. Le calcul, pas à pas</h2>"
                     "<p class=\"note\">L'attack dure 1,09861229 RC (ln 3 : de 0 à 2/3 Vcc), "
                     "decay et release durent 5 RC. Rth bas et Rth haut sont le pont du sustain "
                     "vu de son curseur, le plus petit et le plus grand des deux réglages. Les "
                     "résistances se lisent comme le programme les affiche.</p><ol "
                     "class=\"steps\">";
  // calculation_steps receives the pot ratings, so the steps follow the pots actually chosen.
  for (const CalculationStep &step : calculation_steps(s, ratings)) {
    html += "<li>" + step.mathml +
            (step.typed.empty() ? "" : "<p class=\"typed\">" + escaped(step.typed) + "</p>") +
            "</li>";
  }
  return html + "</ol></section>";
}

// How the robust design the sheet lists, or offers, comes from the working.
std::string working_to_robust(const LabSheet &lab) {
  // A robust build shows its own working from lab.parts and lab.kept. If there is none, a
  // RobustDesign offered instead is shown from its own parts. Otherwise the result is empty, and
  // no block appears between section 2 and section 3.
  if (lab.robust) {
    return robust_working(lab.parts, lab.kept);
  }
  // lab.offered may be null. When it is set, only its RobustDesign alternative leads to working.
  if (const RobustDesign *offered =
          lab.offered ? std::get_if<RobustDesign>(lab.offered) : nullptr) {
    return robust_working(offered->parts, offered);
  }
  return {};
}

// The student's working: what to find, in the corrigé's order, and room to
// find it.
std::string working_section() {
  // The blank box below the instructions is div.working, 64 mm tall in the stylesheet.
  return "<section><h2>2. Le calcul, à toi de jouer</h2><p class=\"note\">Calcule R9, R8 Max, R7, "
         "R6 Max, R4 Min, R4 Max, Rth bas et Rth haut, R2, R1 Max, puis les résistances à mettre "
         "en parallèle des potards (R1 ∥, R6 ∥, R8 ∥). L'attack dure 1,09861229 RC (ln 3 : de 0 à "
         "2/3 Vcc), decay et release durent 5 RC. Compare avec la liste des pièces : la série "
         "normalisée arrondit.</p><div class=\"working\"></div></section>";
}

// Items without bands get an empty cell. Resistors get a colour-band SVG whose text gives the
// value and the bands in words.
std::string bands_cell(const ShoppingItem &item) {
  if (!item.bands) {
    return "<td></td>";
  }
  const std::string words = spoken_bands(*item.bands);
  return "<td class=\"bands\">" +
         inline_svg(colour_bands_figure(*item.bands), format_ohms(item.ohms) + " : " + words) +
         "</td>";
}

// The shopping list, then the schematic full width: the list fits under the
// working, the schematic takes the next page's top.
std::string parts_section(const LabSheet &lab, int number) {
  // Numbered 3 in both editions.
  std::string html = "<section><h2>" + std::to_string(number) +
                     ". Le schéma et la liste des pièces</h2><table class=\"parts\">" +
                     header_row({"Qté", "Pièce", "Valeur", "Couleurs", "Pour"});
  // bench_timer is dereferenced, so every sheet that reaches here must carry one.
  for (const ShoppingItem &item : shopping_list(lab.sheet, lab.parts, *lab.bench_timer)) {
    html += "<tr>" + cell(std::to_string(item.count), "num") + cell(item.kind) +
            cell(item.value, "num") + bands_cell(item) + cell(item.uses) + "</tr>";
  }
  html += "</table>";
  // The sustain knob's marks where the bench's 555 gives the sheet's levels,
  // as the measurements table sets it.
  html += inline_figure(cropped_figure(schematic_figure(*lab.bench_parts, kPrintLettering), 8),
                        "Schéma du montage",
                        "Le montage avec les pièces à acheter ; les potards sont dessinés avec "
                        "leur résistance en parallèle, de zéro à pleine course.",
                        "full");
  return html + "</section>";
}

// What a real 555 and real diodes change to the attack, in closed form: the
// formulas assume an output at Vcc and no drop in the charging path.
std::string real_timer_lines(const DesignParts &parts) {
  // For each timer model with real diodes, the attack is computed at both knob ends and compared
  // with the formula's range. For example, 11.5 ms against a formula of 10 ms reads +15 %.
  const BuildValues &b = parts.build;
  std::string text = "Sur la plaque d'essai : les formules supposent la sortie du 555 à Vcc et "
                     "des diodes parfaites.";
  for (const TimerModel &model : kTimerModels) {
    // Models with ideal diodes give the formulas' own times, so they add nothing here.
    if (!model.real_diodes) {
      continue; // the formulas' own
    }
    text += " Avec un " + std::string(model.description) + ", l'attack dure ";
    std::string ends;
    // The minimum comes first and the separator goes only before the maximum, so the text reads
    // "min … max".
    for (const bool at_max : {false, true}) {
      const double formula =
          at_max ? parts.ranges[Stage::attack].max : parts.ranges[Stage::attack].min;
      const std::optional<double> real = realistic_attack_time(b, knob_setting(b, at_max), model);
      // No value means the capacitor never reaches 2/3 Vcc with that model, and the text says the
      // attack is infinite.
      ends += (at_max ? " … " : "") +
              (real ? format_seconds(*real, 3) + " (" +
                          format_percent((*real - formula) / formula * 100) + ")"
                    : std::string("l'infini (2/3 Vcc jamais atteint)"));
    }
    text += ends + ".";
  }
  // The whole sentence is escaped once, with the release remark at its end.
  return "<p>" +
         escaped(text + " La release, elle, s'arrête quelques centaines de millivolts au-dessus "
                        "de 0 V.") +
         "</p>";
}

// How sure the share is: its 95 % confidence interval (Wilson's).
std::string share_interval(const MonteCarlo &monte) {
  // The stored share is turned back into a count of good builds for the Wilson interval. For
  // example, 0.873 of 1 000 runs rounds to 873.
  const int good = static_cast<int>(std::lround(monte.covers_share * monte.runs));
  const Share share = wilson_share(good, monte.runs);
  // wilson_share returns fractions, which are printed as percentages.
  return "entre " + format_decimal(share.low * 100, 3) + " et " +
         format_decimal(share.high * 100, 3) + " % à 95 % de confiance";
}

// The envelope of these parts; a real NE555's simulated curves over it,
// dashed, when there are some, or a word that there are none.
std::string envelope_plot(const LabSheet &lab) {
  // Three cases. With no simulation there is the formula plot alone. Simulated curves are drawn
  // dashed over it with a longer caption. A refusal puts a note before the figure.
  Figure figure = envelope_figure(lab.envelope, 800, 450);
  std::string caption = "L'enveloppe de ces pièces, potards au minimum et au maximum, avec les "
                        "seuils du 555 à 1/3 et 2/3 Vcc (formules du calcul, 555 idéal).";
  std::string note;
  if (const SimulationOutcome *simulation = lab.simulation) {
    if (const auto *curves = std::get_if<SimulatedCurves>(simulation)) {
      overlay_simulation(figure, lab.envelope, curves->at_min, curves->at_max,
                         *timer_model("ne555"));
      caption += " En tirets : le même montage simulé par ngspice avec un vrai NE555 (sortie "
                 "1 à 1,3 V sous Vcc aux courants du montage, diodes 1N4148), ce que "
                 "montrera l'oscilloscope.";
    } else {
      std::string why = std::get<Refusal>(*simulation).message;
      // A full stop is added unless the message already ends in ., ! or ?. For example, "ngspice
      // absent" becomes "ngspice absent.". An empty message is left as it is.
      if (!why.empty() && std::strchr(".!?", why.back()) == nullptr) {
        why += ".";
      }
      note = "<p class=\"note\">" +
             escaped("Simulation d'un vrai NE555 non disponible pour cette fiche. " + why +
                     " Le tracé est celui des formules ; la ligne « Sur la plaque d'essai » dit "
                     "ce qu'un vrai 555 change.") +
             "</p>";
    }
  }
  return note + inline_figure(figure,
                              "Enveloppe ADSR, note tenue " + format_seconds(lab.envelope.gate),
                              caption);
}

std::string outcome_section(const LabSheet &lab) {
  // Section 4, corrigé only. It has one row per stage report, with the worst-case spread given as
  // the minimum end's range / the maximum end's range.
  std::string html = "<section><h2>4. Ce que le montage donnera</h2><table>" +
                     header_row({"Étage", "Cahier des charges", "Obtenu avec ces pièces",
                                 "Pire cas (min … max de chaque bout)", "Verdict"});
  // Parts designed for a real 555 are judged with it: its attack and release.
  const TimerModel *timer = lab.settings.timer;
  // Without a timer, each row keeps the stage report's own achieved range and verdict. With one,
  // the ranges are recomputed for that 555 and its diodes, and the verdict reduces to covers or
  // misses.
  const BuildRanges real = timer_build_ranges(lab.parts.build, timer, lab.parts.note);
  for (const StageReport &stage : lab.parts.stages) {
    const StageSpread &spread = lab.worst.stages[static_cast<int>(stage.stage)];
    const bool covered = timer ? covers(real, stage.stage, stage.required) : stage.covers;
    const Verdict verdict = !timer ? stage.verdict : covered ? Verdict::covers : Verdict::misses;
    html +=
        "<tr><th scope=\"row\">" + escaped(std::string(kStageNames[int(stage.stage)].label)) +
        "</th>" + cell(range_text(stage.stage, stage.required)) +
        cell(range_text(stage.stage, timer ? real[stage.stage] : stage.achieved)) +
        cell(range_text(stage.stage, spread.min) + " / " + range_text(stage.stage, spread.max)) +
        cell(verdict_label(verdict), covered ? nullptr : "verdict-bad") + "</tr>";
  }
  html += "</table>";
  // Each stage's reason comes after the table, in the order of the stage reports.
  for (const StageReport &stage : lab.parts.stages) {
    if (!stage.reason.empty()) {
      html += "<p class=\"verdict-bad\">" + escaped(stage.reason) + "</p>";
    }
  }
  // The resistor tolerance depends on the series of the parts as well as on the settings.
  const ToleranceSettings &t = lab.settings;
  html += "<p>" +
          escaped(std::string("Tolérances") +
                  (timer ? " (tout est jugé avec un " + std::string(timer->description) +
                               " et de vraies diodes, comme sur la plaque)"
                         : "") +
                  " : résistances " + format_decimal(resistor_tolerance(t, lab.parts.series), 3) +
                  " %, potards " + format_decimal(t.pot_percent, 3) + " %, condensateur −" +
                  format_decimal(t.capacitor.minus, 3) + " % / +" +
                  format_decimal(t.capacitor.plus, 3) + " %. Pire cas : " +
                  (lab.worst.covers ? "même avec les pires pièces, ça passe."
                                    : "avec les pires pièces, ça ne passe plus partout.")) +
          "</p>";
  // The run count, the seed, the covering share and its interval all come from lab.monte.
  html += "<p>" +
          escaped("Monte Carlo : " + std::to_string(lab.monte.runs) +
                  " montages tirés au sort (graine " + std::to_string(lab.monte.seed) + "), " +
                  format_decimal(lab.monte.covers_share * 100, 3) +
                  " % tiennent tout le cahier des charges (" + share_interval(lab.monte) + ").") +
          "</p>";
  html += real_timer_lines(lab.parts);
  html += envelope_plot(lab);
  return html + "</section>";
}

// A window's cell, and for a fall the cursors' own time under it: its
// half-life.
std::string window_cell(Stage stage, Percentiles window, bool with_cursors) {
  // Shows the 5 %…95 % window. Only decay and release in the answer table add the cursor time
  // below it. Dividing by the ratio of five time constants to a half-life (5/ln 2 ≈ 7.21) turns,
  // for example, 721 ms into about 100 ms.
  std::string html = "<td class=\"num\">" +
                     escaped(value_of(stage, window.p5) + " … " + value_of(stage, window.p95));
  if (with_cursors && (stage == Stage::decay || stage == Stage::release)) {
    html += "<br><span class=\"note\">" +
            escaped("curseurs : " + format_seconds(window.p5 / kFiveTimeConstantsPerHalfLife, 3) +
                    " … " + format_seconds(window.p95 / kFiveTimeConstantsPerHalfLife, 3)) +
            "</span>";
  }
  return html + "</td>";
}

// Where the cursors go, in words and drawn on this design's envelope.
std::string cursors_text(const LabSheet &lab) {
  // The stage names are appended as raw <b> markup between two escaped texts. The figure uses the
  // "cursors" class, which caps it at 48 mm high.
  return "<p class=\"note\">" +
         escaped("Mesure chaque étage à l'oscilloscope, la note tenue " +
                 format_seconds(lab.parts.note) + ", avec les curseurs : ") +
         "<b>attack</b>, du front montant du gate au sommet (2/3 Vcc) ; <b>decay</b>, du sommet "
         "au point à mi-chemin du niveau de fin de note ; <b>sustain</b>, le niveau juste avant "
         "la fin de la note ; <b>release</b>, de la retombée du gate au point à la moitié du "
         "niveau d'alors. " +
         escaped("Une demi-descente × 7,21 (5/ln 2) donne le temps du cahier des charges, 5 "
                 "constantes de temps : sur la fin d'une descente, la diode ralentit tout et les "
                 "curseurs hésitent, à mi-chemin ils tombent juste.") +
         "</p>" +
         inline_figure(cursor_figure(lab.envelope, 800, 250), kCursorFigureTitle,
                       "Les curseurs sur l'enveloppe de ce montage, potards au maximum : en "
                       "tirets, les paires de curseurs ; en noir, ce que l'on mesure entre eux.",
                       "cursors");
}

// Only sustain rows carry a mark: the bench build's track position times r3r4. For example, 0.4 of
// 10 kΩ prints R4 = 4 kΩ.
std::string sustain_mark(const LabSheet &lab, const Measurement &m) {
  if (m.stage != Stage::sustain) {
    return m.what;
  }
  const BuildValues &marks = lab.bench_parts->build;
  return m.what + " (R4 = " +
         format_ohms((m.at_max ? marks.r4_max_position : marks.r4_min_position) * marks.r3r4) + ")";
}

// The corrigé's table: the window a normal build falls in, beside the
// formulas' 555.
std::string answer_table(const LabSheet &lab) {
  // Corrigé only. bench_timer, bench and formulas are all dereferenced.
  const std::string timer(lab.bench_timer->description);
  std::string html =
      "<p class=\"note\">" +
      escaped("Une mesure dans la fenêtre est celle d'un montage normal avec un " + timer +
              " et des diodes 1N4148 ; 9 montages sur 10 y tombent.") +
      "</p><table>" +
      header_row({"À mesurer", "Fenêtre avec un " + timer + " (5 % … 95 % des montages)",
                  "555 des formules", "Mesuré"});
  // Each measurement gets its window with cursor times, the formulas' window without them, and an
  // empty cell for the reading.
  for (const Measurement &m : bench_measurements(*lab.bench, *lab.formulas)) {
    html += "<tr><th scope=\"row\">" + escaped(sustain_mark(lab, m)) + "</th>" +
            window_cell(m.stage, m.window, true) + window_cell(m.stage, m.formulas, false) +
            cell("", "blank") + "</tr>";
  }
  return html + "</table>";
}

// The student's table: what the cahier des charges asks of each end, and
// room for the reading and the stage's figure worked from it.
std::string student_table(const LabSheet &lab) {
  // The student sees only the required end the row measures, with at_max choosing max or min, and
  // two empty cells to fill in.
  std::string html = "<table>" + header_row({"À mesurer", "Cahier des charges", "Lu aux curseurs",
                                             "Temps ou niveau de l'étage"});
  for (const Measurement &m : bench_measurements(*lab.bench, *lab.formulas)) {
    const Range required = required_range(lab.sheet, m.stage);
    html += "<tr><th scope=\"row\">" + escaped(sustain_mark(lab, m)) + "</th>" +
            cell(value_of(m.stage, m.at_max ? required.max : required.min), "num") +
            cell("", "blank") + cell("", "blank") + "</tr>";
  }
  return html + "</table>";
}

// Why the schematic's sustain marks and the table's are not the working's,
// when a real 555 moves them.
std::string sustain_marks_note(const LabSheet &lab) {
  // The marks are compared with exact equality. The note appears only when the bench's 555 moved
  // at least one of them away from the formulas' marks.
  const BuildValues &bench = lab.bench_parts->build, &formulas = lab.parts.build;
  if (bench.r4_min_position == formulas.r4_min_position &&
      bench.r4_max_position == formulas.r4_max_position) {
    return {};
  }
  return "<p class=\"note\">" +
         escaped("Le sustain : R4 Min et R4 Max (" +
                 format_ohms(formulas.r4_min_position * formulas.r3r4) + " et " +
                 format_ohms(formulas.r4_max_position * formulas.r3r4) +
                 ", section 2) sont les repères des formules, avec la chute Vd de D2. Au courant "
                 "minuscule d'un sustain établi, D2 chute moins : avec un " +
                 std::string(lab.bench_timer->description) +
                 ", le schéma et le tableau donnent le R4 qui fait lire le niveau du cahier des "
                 "charges.") +
         "</p>";
}

// Where each part goes on the breadboard, drawn a page wide for the bench.
std::string breadboard_plan(const LabSheet &lab) {
  // Cropped with 6 where the schematic uses 8, and drawn full width through the "full" class.
  return inline_figure(cropped_figure(breadboard_figure(*lab.bench_parts, kBoardPrintLettering), 6),
                       "Plan de câblage",
                       std::string("Le plan de câblage, pour monter avant de mesurer (les "
                                   "valeurs sont dans la liste des pièces). ") +
                           kBreadboardWarning,
                       "full");
}

std::string measures_section(const LabSheet &lab, int number) {
  // The student's section has no page-break class, no wiring plan, no sustain note, and the
  // student table in place of the answer table. Both editions get the cursor text and figure.
  const bool student = lab.edition == SheetEdition::student;
  return std::string("<section") + (student ? "" : " class=\"measures\"") + "><h2>" +
         std::to_string(number) + ". Mesures</h2>" +
         (student ? std::string() : breadboard_plan(lab)) + cursors_text(lab) +
         (student ? std::string() : sustain_marks_note(lab)) +
         (student ? student_table(lab) : answer_table(lab)) + "</section>";
}

// The student writes a name on the sheet handed out.
std::string name_fields() {
  return "<table class=\"fields\"><tr><th scope=\"row\">Nom</th><td></td><th "
         "scope=\"row\">Groupe</th><td></td><th scope=\"row\">Date</th><td></td></tr></table>";
}

std::string edition_title(SheetEdition edition) {
  // A linear search of kSheetEditions. An edition not listed gives an empty title.
  for (const SheetEditionRow &row : kSheetEditions) {
    if (row.edition == edition) {
      return std::string(row.title);
    }
  }
  return {};
}

} // namespace

// Assembles the page head, the header with verdict_first, then the edition's sections in a set
// order. The student sheet is numbered 1 to 4 and the corrigé 1 to 5, with the robust working left
// unnumbered after section 2. A measurement section, when there is one, comes last with the next
// number.
std::string lab_sheet_html(const LabSheet &lab) {
  const bool student = lab.edition == SheetEdition::student;
  const std::string title = "Fiche de TP : générateur d'enveloppe ADSR à 555";
  std::string html = "<!DOCTYPE html>\n<html lang=\"fr\"><head><meta charset=\"utf-8\"/><title>" +
                     escaped(title + " — " + edition_title(lab.edition)) + "</title><style>";
  html += kStyle;
  html += "</style></head><body><header><h1>" + escaped(title) + "</h1><p>" +
          escaped(edition_title(lab.edition) + ", faite par adsr555 " + lab.version + " le " +
                  lab.date + " — série " + std::string(series_row(lab.parts.series).name) +
                  (lab.robust ? ", conception robuste (des marges pour les tolérances)" : "") +
                  (student ? ". À toi de calculer, câbler et mesurer, jeune padawan !"
                           : ". Tout est calculé, il ne reste plus qu'à souder, jeune padawan !")) +
          "</p></header>" + verdict_first(lab);
  if (student) {
    html += name_fields() + sheet_section(lab.sheet) + working_section() + parts_section(lab, 3) +
            measures_section(lab, 4);
  } else {
    html += sheet_section(lab.sheet) + steps_section(lab.sheet, lab.parts.ratings) +
            working_to_robust(lab) + parts_section(lab, 3) + outcome_section(lab) +
            measures_section(lab, 5);
  }
  // Numbered 5 on the student's sheet and 6 on the corrigé, after each edition's measures section.
  if (lab.measurement) {
    html += measurement_section(*lab.measurement, student ? 5 : 6);
  }
  return html + "</body></html>\n";
}
