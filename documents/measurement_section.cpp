/*
 * Writes the closing HTML section of the lab sheet for a compared capture. It draws the capture
 * over the build's envelope at 800×360, tabulates each stage against the design and its window,
 * and ends with the diagnosis sentences. Every sentence passes through page_text.
 */
#include "documents/measurement_section.h"

#include "documents/diagnosis_text.h"
#include "documents/measurement_figure.h"
#include "documents/sheet_html.h"

std::string measurement_section(const MeasurementOnSheet &m, int number) {
  std::string html =
      "<section class=\"measurement\"><h2>" + std::to_string(number) +
      ". La mesure du montage</h2><p>" + page_text(m.file_name + " : " + m.summary + ".") + "</p>" +
      inline_figure(measurement_figure(m.trace, m.found.fit, m.parts, m.summary, 800, 360),
                    "La mesure sur l'enveloppe du montage",
                    "En violet, la mesure ; en trait fin, la courbe ajustée "
                    "dessus ; les traits en bas : la touche enfoncée, le pic, "
                    "la touche relâchée.") +
      "<table>" + header_row({"Étape", "Mesuré", "Montage", "Fenêtre", "Verdict"});
  // measurement_rows supplies every table cell as text already, so the cells are put in as they
  // come.
  for (const MeasurementRow &row : measurement_rows(m.found, m.design)) {
    html += "<tr>" + cell(row.stage) + cell(row.measured) + cell(row.design) + cell(row.window) +
            cell(row.verdict) + "</tr>";
  }
  html += "</table>";
  for (const std::string &sentence : diagnosis_sentences(m.found, m.parts.series)) {
    html += "<p>" + page_text(sentence) + "</p>";
  }
  return html + "</section>";
}
