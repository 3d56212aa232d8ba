/*
 * Builds the parts report in three forms from one DesignParts and a ToleranceResult. parts_table
 * gives a fixed-width text report. parts_rows and stage_rows give tables for the screen, and
 * parts_notes gives the text beside them. parts_csv gives comma-separated values. The fixed-part,
 * pot, stage and spread cell builders are shared by the text and screen tables, so those two
 * tables agree. ToleranceResult holds either a Refusal or a ToleranceOutcome. The worst-case
 * columns, the timer's release floor and the Monte Carlo lines appear only when it holds an
 * outcome.
 */
#include "documents/parts_report.h"

#include "documents/report_text.h"
#include "wording/engineering_text.h"

#include <cmath>
#include <cstdio>
#include <vector>

namespace {

// kEnd ends every line of the text and CSV outputs.
constexpr const char *kEnd = kReportEnd;

const char *verdict(bool covers) {
  return verdict_label(covers ? Verdict::covers : Verdict::misses);
}

// The cells of each row, the same in the text table and on the screen's.
// How far the part chosen lies from the exact value: the standard value
// below's own figure, or (a robust design's choice) worked out the same way.
double chosen_deviation(const FixedPart &part) {
  // When the chosen part is exactly the standard value below, that lookup's deviation is reused.
  // Otherwise the deviation is computed against the exact value. For example, exact 4 820 Ω and
  // chosen 5 100 Ω give (5100 − 4820) / 4820 × 100 ≈ +5.8 %.
  const StandardPart &below = part.lookup.below;
  return part.chosen == below.ohms ? below.deviation_percent
                                   : (part.chosen - part.value) / part.value * 100;
}

// Six cells in the order of the text table's headings: name, exact value, below, nearest, above,
// then the choice with its deviation.
std::vector<std::string> fixed_cells(const FixedPart &part) {
  const StandardLookup &look = part.lookup;
  return {upper_name(part.name),
          format_ohms(part.value),
          format_ohms(look.below.ohms),
          format_ohms(look.nearest.ohms),
          format_ohms(look.above.ohms),
          format_ohms(part.chosen) + " (" + format_percent(chosen_deviation(part)) + ")"};
}

// A parallel resistor, or none (a robust design's bare potentiometer).
std::string parallel_text(double ohms) { return std::isinf(ohms) ? "aucune" : format_ohms(ohms); }
// An infinite value stands for no parallel resistor and leaves the CSV field empty.
std::string parallel_number(double ohms) { return std::isinf(ohms) ? "" : plain_number(ohms); }

// Seven cells. The last one is flagged "trop court !" when the pot with its parallel resistor
// cannot reach the maximum it needs.
std::vector<std::string> pot_cells(const PotPart &pot) {
  return {upper_name(pot.name),
          format_ohms(pot.maximum),
          format_ohms(pot.pot),
          format_ohms(pot.parallel),
          parallel_text(pot.needed),
          parallel_text(pot.chosen),
          format_ohms(pot.effective_max) + (pot.reaches ? "" : " (trop court !)")};
}

// The deviations show as "min / max", in percent, beside the required and achieved ranges.
std::vector<std::string> stage_cells(const StageReport &stage) {
  return {stage_label(stage.stage), range_text(stage.stage, stage.required),
          range_text(stage.stage, stage.achieved),
          format_percent(stage.min_deviation_percent) + " / " +
              format_percent(stage.max_deviation_percent),
          verdict_label(stage.verdict)};
}

// The worst case of a stage: its minimum, its maximum, and whether both hold.
std::vector<std::string> spread_cells(const WorstCase &worst, Stage stage) {
  // lab worst-case spreads are indexed by the stage's integer value.
  const StageSpread &spread = worst.stages[int(stage)];
  return {range_text(stage, spread.min), range_text(stage, spread.max), verdict(spread.covers)};
}

constexpr const char *kFixedTitle =
    "Résistances fixes : la valeur du dessous, pour garder le temps minimum";
constexpr const char *kPotTitle = "Potards et leur résistance en parallèle (Niveau 2 !)";

void fixed_parts(const DesignParts &parts, std::string &out) {
  out += kFixedTitle;
  out += kEnd;
  // One width per heading, in the order report_row receives the cells.
  const std::vector<std::size_t> widths = {6, 12, 12, 14, 12, 0};
  out += report_row({"", "Exacte", "En dessous", "Au plus près", "Au dessus", "Choisie"}, widths);
  for (const FixedPart &part : parts.fixed) {
    out += report_row(fixed_cells(part), widths);
  }
}

void pot_parts(const DesignParts &parts, std::string &out) {
  out += kEnd;
  out += kPotTitle;
  out += kEnd;
  const std::vector<std::size_t> widths = {6, 10, 9, 12, 12, 10, 0};
  out +=
      report_row({"", "Max", "Potard", "Parallèle", "Nécessaire", "Choisie", "Max obtenu"}, widths);
  for (const PotPart &pot : parts.pots) {
    out += report_row(pot_cells(pot), widths);
  }
}

std::string series_line(const DesignParts &parts) {
  return "Série " + std::string(series_row(parts.series).name) + ", potards R1 " +
         format_ohms(parts.ratings.r1) + ", R6 " + format_ohms(parts.ratings.r6) + ", R8 " +
         format_ohms(parts.ratings.r8) + kEnd;
}

void sustain_marks(const DesignParts &parts, std::string &out) {
  // The marks are positions on the R3+R4 track. Multiplying them by r3r4 gives ohms. For example,
  // 0.3 of a 10 kΩ track prints as 3 kΩ next to the level it gives.
  const Range levels = parts.ranges[Stage::sustain];
  // The marks of the build judged: a real 555's sit where its levels meet
  // the cahier des charges.
  const BuildValues &b = parts.build;
  out += "R4 Min " + format_ohms(b.r4_min_position * b.r3r4) + " → " + format_volts(levels.min) +
         ", R4 Max " + format_ohms(b.r4_max_position * b.r3r4) + " → " + format_volts(levels.max);
  out += kEnd;
  out += "(des positions du potard R3+R4, rien à acheter)";
  out += kEnd;
}

// Only stages with a reason add a line, labelled by the stage.
void stage_reasons(const DesignParts &parts, std::string &out) {
  for (const StageReport &stage : parts.stages) {
    if (!stage.reason.empty()) {
      out += stage_label(stage.stage) + " : " + stage.reason + kEnd;
    }
  }
}

void stages(const DesignParts &parts, std::string &out) {
  out += kEnd;
  const std::vector<std::size_t> widths = {9, 21, 21, 18, 0};
  out += report_row({"Étage", "Cahier des charges", "Obtenu", "Écarts", "Verdict"}, widths);
  for (const StageReport &stage : parts.stages) {
    out += report_row(stage_cells(stage), widths);
  }
  stage_reasons(parts, out);
}

// The settings, the real 555 if one judges, and the worst case's verdict; or
// why the settings give no outcome.
void tolerance_lines(const DesignParts &parts, const ToleranceResult &result, std::string &out) {
  // A refused tolerance run prints only its message and stops. Callers then skip the worst-case
  // table and the Monte Carlo lines as well.
  if (const Refusal *why = std::get_if<Refusal>(&result)) {
    out += "Tolérances : " + why->message;
    out += kEnd;
    return;
  }
  const ToleranceOutcome &outcome = std::get<ToleranceOutcome>(result);
  const ToleranceSettings &settings = outcome.settings;
  out += "Tolérances : résistances " +
         format_decimal(resistor_tolerance(settings, parts.series), 3) + " %, potards " +
         format_decimal(settings.pot_percent, 3) + " %, condensateur −" +
         format_decimal(settings.capacitor.minus, 3) + " % / +" +
         format_decimal(settings.capacitor.plus, 3) + " %";
  out += kEnd;
  // With a real 555 judging, D3 leaves a voltage at the end of the release. Its worst-case range
  // from the outcome is printed here.
  if (settings.timer) {
    const Range floor = outcome.worst.release_floor;
    out += "Avec un " + std::string(settings.timer->description) +
           " : les quatre étages du vrai montage (sortie du 555, diodes D1, D2 et D3), lus "
           "comme à l'oscilloscope. Au bout de la release, D3 laisse encore " +
           format_volts(floor.min, 2) + " à " + format_volts(floor.max, 2) + ", jamais 0 V.";
    out += kEnd;
  }
  out += std::string("Pire cas : ") + (outcome.worst.covers
                                           ? "même avec les pires pièces, ça passe !"
                                           : "avec les pires pièces, ça ne passe plus partout.");
  out += kEnd;
}

// One line gives the share of builds that meet everything. The next joins each stage's share in
// kStageNames order, with a comma before every entry but the first.
void monte_carlo_lines(const MonteCarlo &monte, std::string &out) {
  out += "Monte Carlo : " + std::to_string(monte.runs) + " montages tirés au sort (graine " +
         std::to_string(monte.seed) + "), " + share_text(monte.covers_share) +
         " tiennent tout le cahier des charges";
  out += kEnd;
  std::string per_stage;
  for (const StageName &name : kStageNames) {
    per_stage += (per_stage.empty() ? "" : ", ") + stage_label(name.stage) + " " +
                 share_text(monte.stages[int(name.stage)].covers_share);
  }
  out += per_stage + kEnd;
}

// The worst-case table comes after the tolerance lines. It is written only when there is an
// outcome, with the stage label put ahead of each spread's three cells.
void tolerances(const DesignParts &parts, const ToleranceResult &result, std::string &out) {
  out += kEnd;
  tolerance_lines(parts, result, out);
  const ToleranceOutcome *outcome = std::get_if<ToleranceOutcome>(&result);
  if (!outcome) {
    return;
  }
  const std::vector<std::size_t> widths = {9, 27, 27, 0};
  out += report_row({"", "Minimum", "Maximum", "Verdict"}, widths);
  for (const StageName &name : kStageNames) {
    std::vector<std::string> cells = spread_cells(outcome->worst, name.stage);
    cells.insert(cells.begin(), stage_label(name.stage));
    out += report_row(cells, widths);
  }
  out += kEnd;
  monte_carlo_lines(outcome->monte, out);
}

} // namespace

// Sections in print order: series and pot ratings, fixed resistors, pots, sustain marks, stages
// with their reasons, then tolerances.
std::string parts_table(const DesignParts &parts, const ToleranceResult &tolerance) {
  std::string out = series_line(parts) + kEnd;
  fixed_parts(parts, out);
  pot_parts(parts, out);
  sustain_marks(parts, out);
  stages(parts, out);
  tolerances(parts, tolerance, out);
  return out;
}

std::vector<std::string> parts_headings() {
  return {"Pièce",  "Exacte",    "En dessous", "Au plus près", "Au dessus",
          "Potard", "Parallèle", "Nécessaire", "Choisie",      "Max obtenu"};
}

std::vector<std::string> stage_headings() {
  return {"Étage",   "Cahier des charges", "Obtenu",           "Écarts",
          "Verdict", "Pire cas minimum",   "Pire cas maximum", "Pire cas"};
}

// Each row fills the ten columns of parts_headings. Fixed parts use name, exact, below, nearest,
// above and chosen, and leave the pot columns blank. Pots use name, max and the five pot columns,
// and leave the standard-value columns blank.
ReportTable parts_rows(const DesignParts &parts) {
  ReportTable table{parts_headings(), {}};
  for (const FixedPart &part : parts.fixed) {
    const std::vector<std::string> cells = fixed_cells(part);
    table.rows.push_back(
        {cells[0], cells[1], cells[2], cells[3], cells[4], "", "", "", cells[5], ""});
  }
  // A pot's exact value is the most it must reach, its "Max".
  for (const PotPart &pot : parts.pots) {
    const std::vector<std::string> cells = pot_cells(pot);
    table.rows.push_back(
        {cells[0], cells[1], "", "", "", cells[2], cells[3], cells[4], cells[5], cells[6]});
  }
  return table;
}

// Without a tolerance outcome, resizing to the eight headings pads the three worst-case columns
// with empty strings, so every row has the same width.
ReportTable stage_rows(const DesignParts &parts, const ToleranceResult &tolerance) {
  ReportTable table{stage_headings(), {}};
  const ToleranceOutcome *outcome = std::get_if<ToleranceOutcome>(&tolerance);
  for (const StageReport &stage : parts.stages) {
    std::vector<std::string> cells = stage_cells(stage);
    if (outcome) {
      for (std::string &cell : spread_cells(outcome->worst, stage.stage)) {
        cells.push_back(std::move(cell));
      }
    }
    cells.resize(table.headings.size());
    table.rows.push_back(std::move(cells));
  }
  return table;
}

// The text shown beside the screen tables: the same series line, section titles, marks, reasons
// and tolerance lines as parts_table, without the tables themselves.
std::string parts_notes(const DesignParts &parts, const ToleranceResult &tolerance) {
  std::string out = series_line(parts);
  out += std::string(kFixedTitle) + "." + kEnd;
  out += std::string(kPotTitle) + " : l'exacte d'un potard, c'est son max." + kEnd;
  sustain_marks(parts, out);
  stage_reasons(parts, out);
  out += kEnd;
  tolerance_lines(parts, tolerance, out);
  if (const ToleranceOutcome *outcome = std::get_if<ToleranceOutcome>(&tolerance)) {
    monte_carlo_lines(outcome->monte, out);
  }
  return out;
}

std::string parts_csv(const DesignParts &parts, const ToleranceResult &tolerance) {
  const std::string series(series_row(parts.series).name);
  // Nine fields per row. A fixed part leaves the pot and parallel fields and the last field empty,
  // so its row still has nine fields.
  std::string out = "piece,serie,exacte_ohms,potard_ohms,parallele_ohms,necessaire_ohms,"
                    "choisie_ohms,ecart_pct,max_obtenu_ohms";
  out += kEnd;
  for (const FixedPart &part : parts.fixed) {
    out += upper_name(part.name) + "," + series + "," + plain_number(part.value) + ",,,," +
           plain_number(part.chosen) + "," + plain_number(chosen_deviation(part)) + "," + kEnd;
  }
  for (const PotPart &pot : parts.pots) {
    out += upper_name(pot.name) + "," + series + "," + plain_number(pot.maximum) + "," +
           plain_number(pot.pot) + "," + plain_number(pot.parallel) + "," +
           parallel_number(pot.needed) + "," + parallel_number(pot.chosen) + "," +
           parallel_number((pot.chosen - pot.parallel) / pot.parallel * 100) + "," +
           plain_number(pot.effective_max) + kEnd;
  }
  out += kEnd;
  out += "etage,requis_min,requis_max,obtenu_min,obtenu_max,couvre,part_monte_carlo";
  out += kEnd;
  const ToleranceOutcome *outcome = std::get_if<ToleranceOutcome>(&tolerance);
  for (const StageReport &stage : parts.stages) {
    // Uses the stage's name rather than its label. The Monte Carlo share stays empty when
    // tolerances were refused.
    out +=
        std::string(kStageNames[int(stage.stage)].name) + "," + plain_number(stage.required.min) +
        "," + plain_number(stage.required.max) + "," + plain_number(stage.achieved.min) + "," +
        plain_number(stage.achieved.max) + "," + (stage.covers ? "oui" : "non") + "," +
        (outcome ? plain_number(outcome->monte.stages[int(stage.stage)].covers_share) : "") + kEnd;
  }
  // The 555 model appears as a last line only when a real timer judged the build.
  if (outcome && outcome->settings.timer) {
    out += "modele_555," + std::string(outcome->settings.timer->name) + kEnd;
  }
  return out;
}

// The second paragraph depends on whether a computation was already run: it says either to correct
// the inputs or to fill them in, then press the button.
std::string parts_refusal_text(const Refusal &refusal, bool computed) {
  return refusal.message + kEnd + kEnd +
         (computed ? "Corrige le cahier des charges (ou les potards du « Niveau 2 ! »), puis "
                     "clique sur « Générer !!! » : cette fenêtre suivra toute seule."
                   : "Remplis le cahier des charges et clique sur « Générer !!! » : cette "
                     "fenêtre se remplira toute seule.");
}
