#pragma once

// The standard-parts table as the dialog shows it and the clipboard gets it,
// and the same as CSV for a spreadsheet. UTF-8, lines ended by "\r\n".

#include "engine/design_parts.h"
#include "engine/tolerance.h"

#include <string>
#include <variant>
#include <vector>

std::string parts_table(const DesignParts &parts, const ToleranceResult &tolerance);

// The same report on the screen: the parts and the stages as tables, cell by
// cell (a pot's "Max" in the parts' "Exacte" column; the worst case of each
// stage beside it), and what is left as text to read, wrapped (the Monte
// Carlo shares among it).
struct ReportTable {
  std::vector<std::string> headings;
  std::vector<std::vector<std::string>> rows; // each as long as the headings
};
std::vector<std::string> parts_headings();
std::vector<std::string> stage_headings();
ReportTable parts_rows(const DesignParts &parts);
ReportTable stage_rows(const DesignParts &parts, const ToleranceResult &tolerance);
std::string parts_notes(const DesignParts &parts, const ToleranceResult &tolerance);

std::string parts_csv(const DesignParts &parts, const ToleranceResult &tolerance);

// What the dialog says when the sheet gives no parts: the engine's reason
// and what to do about it.
std::string parts_refusal_text(const Refusal &refusal, bool computed);
