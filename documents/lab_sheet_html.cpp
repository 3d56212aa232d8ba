// The lab sheet as one HTML file: styles inline, the plot inline as SVG, the
// formulas as MathML; no script, no network; print styles for A4 portrait.

#include <cmath>
#include <cstring>
#include <map>

#include "documents/envelope_figure.h"
#include "documents/lab_sheet.h"
#include "documents/schematic_figure.h"
#include "documents/svg_figure.h"
#include "documents/xml_text.h"
#include "engine/circuit.h"
#include "engine/engineering_text.h"
#include "engine/realistic_formulas.h"
#include "engine/robust_design.h"
#include "engine/stage_definitions.h"
#include "engine/timer_ranges.h"

namespace {

constexpr const char *kStyle = R"(
@page { size: A4 portrait; margin: 12mm 14mm; }
body { font-family: "DejaVu Sans", Arial, sans-serif; font-size: 8.5pt; line-height: 1.2;
       color: #111; max-width: 180mm; margin: 0 auto; }
header { border-bottom: 2px solid #1c5d99; margin-bottom: 6pt; }
h1 { font-size: 15pt; margin: 0 0 2pt; color: #1c5d99; }
h2 { font-size: 11pt; margin: 6pt 0 2pt; color: #1c5d99; break-after: avoid; }
p { margin: 2pt 0; }
table { border-collapse: collapse; width: 100%; margin: 2pt 0 4pt; }
tr { break-inside: avoid; }
th, td { border: 1px solid #999; padding: 0.8pt 3pt; text-align: left; vertical-align: top; }
th { background: #e8eef6; }
td.num { text-align: right; white-space: nowrap; }
td.blank { width: 28%; height: 8mm; }
section.measures { break-before: page; }
th[scope="row"] { white-space: nowrap; }
ol.steps { margin: 0; padding-left: 18pt; columns: 1; }
ol.steps li { break-inside: avoid; margin: 1pt 0; }
p.typed { margin: 0 0 2pt; font-style: italic; }
math[display="block"] { display: block; margin: 0; font-size: 9.5pt; }
figure { margin: 4pt 0; break-inside: avoid; }
figure svg { display: block; width: 100%; height: auto; max-height: 56mm; }
.pair { display: flex; gap: 8pt; align-items: flex-start; }
.pair table { flex: 1; }
figcaption { font-size: 8.5pt; color: #444; }
.verdict-bad { color: #a40000; font-weight: bold; }
.note { font-size: 8.5pt; color: #444; }
@media print { a { color: inherit; text-decoration: none; } }
)";

std::string escaped(const std::string &text) { return xml_escaped(text); }

std::string cell(const std::string &text, const char *css = nullptr) {
  return std::string("<td") + (css ? std::string(" class=\"") + css + "\"" : "") + ">" +
         escaped(text) + "</td>";
}

std::string header_row(std::initializer_list<std::string> headings) {
  std::string row = "<tr>";
  for (const std::string &heading : headings) {
    row += "<th scope=\"col\">" + escaped(heading) + "</th>";
  }
  return row + "</tr>";
}

std::string value_of(Stage stage, double value) {
  return stage == Stage::sustain ? format_volts(value, 4) : format_seconds(value, 4);
}

std::string range_text(Stage stage, Range range) {
  return value_of(stage, range.min) + " … " + value_of(stage, range.max);
}

// A figure inline in the page, named for those who cannot see it; the page
// sizes it, its viewBox keeps the proportions.
std::string inline_figure(const Figure &figure, const std::string &title,
                          const std::string &caption) {
  std::string svg = svg_document(figure, title);
  svg = svg.substr(svg.find("<svg"));
  for (const char *size : {" width=\"", " height=\""}) {
    const std::size_t at = svg.find(size);
    if (at != std::string::npos && at < svg.find('>')) {
      svg.erase(at, svg.find('"', at + std::strlen(size)) + 1 - at);
    }
  }
  svg.replace(0, 4, "<svg role=\"img\" aria-label=\"" + escaped(title) + "\"");
  return "<figure>" + svg + "<figcaption>" + escaped(caption) + "</figcaption></figure>";
}

std::string sheet_section(const DesignSheet &s) {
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
    const Range required = required_range(s, name.stage);
    html += "<tr><th scope=\"row\">" + escaped(std::string(name.label)) + "</th>" +
            cell(value_of(name.stage, required.min), "num") +
            cell(value_of(name.stage, required.max), "num") + "</tr>";
  }
  return html + "</table></div></section>";
}

std::string steps_section(const DesignSheet &s, PotRatings ratings) {
  std::string html = "<section><h2>2. Le calcul, pas à pas</h2>"
                     "<p class=\"note\">Une attaque dure 1,09861229 RC (ln 3 : de 0 à 2/3 Vcc), "
                     "une décroissance et un relâchement 5 RC. Les résistances se lisent comme le "
                     "programme les affiche.</p><ol class=\"steps\">";
  for (const CalculationStep &step : calculation_steps(s, ratings)) {
    html += "<li>" + step.mathml +
            (step.typed.empty() ? "" : "<p class=\"typed\">" + xml_escaped(step.typed) + "</p>") +
            "</li>";
  }
  return html + "</ol></section>";
}

// The shopping list: each value once, with how many and what for.
std::string parts_section(const DesignSheet &s, const DesignParts &parts) {
  struct Item {
    int count = 0;
    std::string uses;
  };
  std::map<std::pair<std::string, double>, Item> list; // by kind, then value
  const auto add = [&](const std::string &kind, double value, const std::string &use) {
    Item &item = list[{kind, value}];
    ++item.count;
    item.uses += (item.uses.empty() ? "" : ", ") + use;
  };
  const std::string series(series_row(parts.series).name);
  for (const FixedPart &part : parts.fixed) {
    add("Résistance " + series, part.chosen, "R" + std::string(part.name.substr(1)));
  }
  for (const PotPart &pot : parts.pots) {
    const std::string label = "R" + std::string(pot.name.substr(1));
    if (const std::optional<double> beside = parallel_to_buy(pot)) {
      add("Résistance " + series, *beside, label + " ∥, en parallèle du potard");
    }
    add("Potard", pot.pot, label);
  }
  add("Potard", s.r3r4, "R3+R4");
  add("Résistance", s.r5, "R5");
  // The circuit's own parts around the 555, whatever the design.
  std::map<std::string, Item> others; // by what is bought
  const auto add_other = [&](const std::string &what, const CircuitPart &part) {
    Item &item = others[what];
    ++item.count;
    item.uses += (item.uses.empty() ? "" : ", ") + std::string(part.name) + " (" +
                 std::string(part.role) + ")";
  };
  for (const CircuitPart &part : circuit_parts()) {
    if (part.value != nullptr) {
      continue; // from the design, listed above
    }
    switch (part.kind) {
    case PartKind::resistor:
      add("Résistance", part.fixed, std::string(part.name) + " (" + std::string(part.role) + ")");
      break;
    case PartKind::capacitor:
      add_other("Condensateur " + format_farads(part.fixed), part);
      break;
    case PartKind::diode:
      add_other("Diode 1N4148", part);
      break;
    case PartKind::transistor:
      add_other("Transistor NPN (2N3904, BC547…)", part);
      break;
    default:
      break;
    }
  }
  std::string html =
      "<section><h2>3. Le schéma et la liste des pièces</h2>" +
      inline_figure(schematic_figure(parts), "Schéma du montage",
                    "Le montage avec les pièces à acheter ; les potards sont dessinés avec leur "
                    "résistance en parallèle, de zéro à pleine course.") +
      "<table>" + header_row({"Quantité", "Pièce", "Valeur", "Pour"});
  for (const auto &[key, item] : list) {
    html += "<tr>" + cell(std::to_string(item.count), "num") + cell(key.first) +
            cell(format_ohms(key.second, 6), "num") + cell(item.uses) + "</tr>";
  }
  html += "<tr>" + cell("1", "num") + cell("Condensateur") + cell(format_farads(s.c, 6), "num") +
          cell("C1, commun aux quatre étages") + "</tr>";
  for (const auto &[what, item] : others) {
    html += "<tr>" + cell(std::to_string(item.count), "num") + cell(what) + cell("") +
            cell(item.uses) + "</tr>";
  }
  html += "<tr>" + cell("1", "num") + cell("Circuit intégré") + cell("555") +
          cell("le générateur lui-même") + "</tr>";
  return html + "</table></section>";
}

// What a real 555 and real diodes change to the attack, in closed form: the
// formulas assume an output at Vcc and no drop in the charging path.
std::string real_timer_lines(const DesignParts &parts) {
  const BuildValues &b = parts.build;
  std::string html = "<p>Sur la plaque d'essai : les formules supposent la sortie du 555 à Vcc et "
                     "des diodes parfaites.";
  for (const TimerModel &model : kTimerModels) {
    if (!model.real_diodes) {
      continue; // the formulas' own
    }
    html += " Avec un " + escaped(std::string(model.description)) + ", l'attaque dure ";
    std::string ends;
    for (const bool at_max : {false, true}) {
      const double formula =
          at_max ? parts.ranges[Stage::attack].max : parts.ranges[Stage::attack].min;
      const std::optional<double> real = realistic_attack_time(b, knob_setting(b, at_max), model);
      ends += (at_max ? " … " : "") +
              (real ? format_seconds(*real, 3) + " (" +
                          format_percent((*real - formula) / formula * 100) + ")"
                    : std::string("l'infini (2/3 Vcc jamais atteint)"));
    }
    html += ends + ".";
  }
  return html + " Le release, lui, s'arrête quelques centaines de millivolts au-dessus de "
                "0 V.</p>";
}

// How sure the share is: its 95 % confidence interval (Wilson's).
std::string share_interval(const MonteCarlo &monte) {
  const int good = static_cast<int>(std::lround(monte.covers_share * monte.runs));
  const Share share = wilson_share(good, monte.runs);
  return "entre " + format_decimal(share.low * 100, 3) + " et " +
         format_decimal(share.high * 100, 3) + " % à 95 % de confiance";
}

// The envelope of these parts; a real NE555's simulated curves over it,
// dashed, when there are some, or a word that there are none.
std::string envelope_plot(const LabSheet &lab) {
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
      if (!why.empty() && std::strchr(".!?", why.back()) == nullptr) {
        why += ".";
      }
      note = "<p class=\"note\">Simulation d'un vrai NE555 non disponible pour cette fiche. " +
             escaped(why) +
             " Le tracé est celui des formules ; la ligne « Sur la plaque d'essai » dit ce "
             "qu'un vrai 555 change.</p>";
    }
  }
  return note + inline_figure(figure,
                              "Enveloppe ADSR, note tenue " + format_seconds(lab.envelope.gate),
                              caption);
}

std::string outcome_section(const LabSheet &lab) {
  std::string html = "<section><h2>4. Ce que le montage donnera</h2><table>" +
                     header_row({"Étage", "Cahier des charges", "Obtenu avec ces pièces",
                                 "Pire cas (min … max de chaque bout)", "Verdict"});
  // Parts designed for a real 555 are judged with it: its attack and release.
  const TimerModel *timer = lab.settings.timer;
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
  for (const StageReport &stage : lab.parts.stages) {
    if (!stage.reason.empty()) {
      html += "<p class=\"verdict-bad\">" + escaped(stage.reason) + "</p>";
    }
  }
  const ToleranceSettings &t = lab.settings;
  html += std::string("<p>Tolérances") +
          (timer ? " (tout est jugé avec un " + escaped(std::string(timer->description)) +
                       " et de vraies diodes, comme sur la plaque)"
                 : "") +
          " : résistances " + format_decimal(resistor_tolerance(t, lab.parts.series), 3) +
          " %, potards " + format_decimal(t.pot_percent, 3) + " %, condensateur −" +
          format_decimal(t.capacitor.minus, 3) + " % / +" + format_decimal(t.capacitor.plus, 3) +
          " %. Pire cas : " +
          (lab.worst.covers ? "même avec les pires pièces, ça passe."
                            : "avec les pires pièces, ça ne passe plus partout.") +
          "</p>";
  html += "<p>Monte Carlo : " + std::to_string(lab.monte.runs) +
          " montages tirés au sort (graine " + std::to_string(lab.monte.seed) + "), " +
          format_decimal(lab.monte.covers_share * 100, 3) +
          " % tiennent tout le cahier des charges (" + share_interval(lab.monte) + ").</p>";
  html += real_timer_lines(lab.parts);
  html += envelope_plot(lab);
  return html + "</section>";
}

// A window's cell, and for a fall the cursors' own time under it: its
// half-life.
std::string window_cell(Stage stage, Percentiles window, bool with_cursors) {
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

std::string measures_section(const LabSheet &lab) {
  const std::string timer = escaped(std::string(lab.bench_timer->description));
  std::string html =
      "<section class=\"measures\"><h2>5. Mesures</h2><p class=\"note\">Mesure chaque étage à "
      "l'oscilloscope, "
      "la note tenue " +
      format_seconds(lab.parts.note) +
      ", avec les curseurs : <b>attack</b>, du front montant du gate au sommet (2/3 Vcc) ; "
      "<b>decay</b>, du sommet au point à mi-chemin du niveau de fin de note ; "
      "<b>sustain</b>, le niveau juste avant la fin de la note ; <b>release</b>, de la "
      "retombée du gate au point à la moitié du niveau d'alors. Une demi-descente "
      "× 7,21 (5/ln 2) donne le temps du cahier des charges, 5 constantes de temps : sur "
      "la fin d'une descente, la diode ralentit tout et les curseurs hésitent, à mi-chemin "
      "ils tombent juste. Une mesure dans la fenêtre est celle d'un montage normal avec un " +
      timer + " et des diodes 1N4148 ; 9 montages sur 10 y tombent.</p><table>" +
      header_row({"À mesurer",
                  "Fenêtre avec un " + std::string(lab.bench_timer->description) +
                      " (5 % … 95 % des montages)",
                  "555 des formules", "Mesuré"});
  const BuildValues &marks = lab.bench_parts->build;
  for (const Measurement &m : bench_measurements(*lab.bench, *lab.formulas)) {
    std::string what = m.what;
    if (m.stage == Stage::sustain) {
      const bool at_max = what.ends_with("Max");
      what += " (R4 = " +
              format_ohms((at_max ? marks.r4_max_position : marks.r4_min_position) * marks.r3r4) +
              ")";
    }
    html += "<tr><th scope=\"row\">" + escaped(what) + "</th>" +
            window_cell(m.stage, m.window, true) + window_cell(m.stage, m.formulas, false) +
            cell("", "blank") + "</tr>";
  }
  return html + "</table></section>";
}

} // namespace

std::string lab_sheet_html(const LabSheet &lab) {
  std::string html = "<!DOCTYPE html>\n<html lang=\"fr\"><head><meta charset=\"utf-8\"/>"
                     "<title>Fiche de TP : générateur d'enveloppe ADSR à 555</title><style>";
  html += kStyle;
  html += "</style></head><body><header><h1>Fiche de TP : générateur d'enveloppe ADSR à 555</h1>"
          "<p>Faite par adsr555 " +
          escaped(lab.version) + " le " + escaped(lab.date) + " — série " +
          std::string(series_row(lab.parts.series).name) +
          (lab.robust ? ", conception robuste (des marges pour les tolérances)" : "") +
          ". Tout est calculé, il ne reste plus qu'à souder, jeune padawan !</p></header>";
  html += sheet_section(lab.sheet);
  html += steps_section(lab.sheet, lab.parts.ratings);
  html += parts_section(lab.sheet, lab.parts);
  html += outcome_section(lab);
  html += measures_section(lab);
  return html + "</body></html>\n";
}
