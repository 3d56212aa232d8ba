#include "documents/robust_report.h"

#include "documents/report_text.h"
#include "wording/engineering_text.h"

#include <cmath>

namespace {

constexpr const char *kEnd = kReportEnd;
constexpr const char *kTitle = "Conception robuste";

std::string pair_text(double pot, double parallel) {
  return format_ohms(pot) + (std::isinf(parallel) ? " seul" : " ∥ " + format_ohms(parallel));
}

std::string interval_text(const Share &share) {
  return share_text(share.share) + " (sûr à 95 % : " + share_text(share.low) + " … " +
         share_text(share.high) + ")";
}

std::string dominant_text(const EndVariance &variance) {
  if (variance.dominant < 0) {
    return "—";
  }
  return std::string(kTolerancePartNames[variance.dominant].label) + " " +
         share_text(variance.shares[variance.dominant]);
}

std::string what_if_label(const WhatIf &row) {
  switch (row.change) {
  case WhatIf::Change::tighter_series:
    return "résistances " + std::string(series_row(row.series).name) + " à " +
           format_decimal(row.resistor_percent, 3) + " %";
  case WhatIf::Change::capacitor_5:
    return "condensateur à ±5 %";
  case WhatIf::Change::pots_10:
    return "potards à 10 %";
  }
  return {};
}

void parts_rows(const RobustDesign &design, std::string &out) {
  const std::vector<std::size_t> widths = {6, 20, 0};
  out += report_row({"", "Exacte", "Robuste"}, widths);
  for (std::size_t i = 0; i < design.parts.fixed.size(); ++i) {
    out += report_row({upper_name(design.parts.fixed[i].name),
                       format_ohms(design.exact.fixed[i].chosen),
                       format_ohms(design.parts.fixed[i].chosen)},
                      widths);
  }
  for (std::size_t i = 0; i < design.parts.pots.size(); ++i) {
    const PotPart &exact = design.exact.pots[i];
    const PotPart &robust = design.parts.pots[i];
    out += report_row(
        {upper_name(robust.name), pair_text(exact.pot, exact.chosen),
         pair_text(robust.pot, robust.chosen) + " (max " + format_ohms(robust.effective_max) + ")"},
        widths);
  }
  out += "(potard ∥ résistance en parallèle ; « seul » : pas de résistance à côté)";
  out += kEnd;
}

void stage_rows(const RobustDesign &design, std::string &out) {
  out += kEnd;
  const std::vector<std::size_t> widths = {9, 21, 19, 10, 0};
  out +=
      report_row({"Étage", "Obtenu", "Marges", "Tiennent", "Qui pèse le plus (min / max)"}, widths);
  for (const RobustStage &stage : design.stages) {
    const bool time = stage.stage != Stage::sustain;
    out +=
        report_row({stage_label(stage.stage), range_text(stage.stage, stage.achieved),
                    time ? format_percent(stage.min_margin_percent) + " / " +
                               format_percent(stage.max_margin_percent)
                         : "—",
                    share_text(stage.share),
                    dominant_text(stage.min_variance) + " / " + dominant_text(stage.max_variance)},
                   widths);
  }
}

void what_if_rows(const RobustDesign &design, std::string &out) {
  if (design.what_if.empty()) {
    return;
  }
  out += kEnd;
  out += "Pour faire encore mieux, avec les mêmes valeurs :";
  out += kEnd;
  const std::vector<std::size_t> widths = {2, 28, 0};
  for (const WhatIf &row : design.what_if) {
    out += report_row({"", what_if_label(row), share_text(row.share)}, widths);
  }
}

} // namespace

std::string robust_table(const RobustDesign &design) {
  std::string out = kEnd;
  out += std::string(kTitle) + " : des marges pour que " +
         format_decimal(design.request.target_percent, 4) +
         " % des vrais montages tiennent le cahier des charges";
  out += kEnd;
  if (const TimerModel *timer = design.request.tolerances.timer) {
    out += "avec un " + std::string(timer->description) +
           " : toutes les pièces taillées pour le vrai montage (sortie du 555, diodes D1, D2 "
           "et D3)";
    out += kEnd;
  }
  parts_rows(design, out);
  stage_rows(design, out);
  out += kEnd;
  out += "Montages qui tiennent tout (" + std::to_string(design.after.runs) +
         " tirés au sort, graine " + std::to_string(design.request.tolerances.seed) + ") :";
  out += kEnd;
  out += "  pièces exactes   " + interval_text(design.before);
  out += kEnd;
  out += "  pièces robustes  " + interval_text(design.after);
  out += kEnd;
  what_if_rows(design, out);
  return out;
}

std::string robust_csv(const RobustDesign &design) {
  std::string out = kEnd;
  out += "conception_robuste,cible_pct,montages,graine,part_avant,avant_bas,avant_haut,"
         "part_apres,apres_bas,apres_haut";
  out += kEnd;
  out += std::string(",") + plain_number(design.request.target_percent) + "," +
         std::to_string(design.after.runs) + "," + std::to_string(design.request.tolerances.seed) +
         "," + plain_number(design.before.share) + "," + plain_number(design.before.low) + "," +
         plain_number(design.before.high) + "," + plain_number(design.after.share) + "," +
         plain_number(design.after.low) + "," + plain_number(design.after.high) + kEnd;
  out += "piece,exacte_ohms,robuste_ohms,potard_exact_ohms,potard_robuste_ohms,"
         "max_obtenu_ohms";
  out += kEnd;
  for (std::size_t i = 0; i < design.parts.fixed.size(); ++i) {
    out += upper_name(design.parts.fixed[i].name) + "," +
           plain_number(design.exact.fixed[i].chosen) + "," +
           plain_number(design.parts.fixed[i].chosen) + ",,," + kEnd;
  }
  for (std::size_t i = 0; i < design.parts.pots.size(); ++i) {
    const PotPart &robust = design.parts.pots[i];
    const std::string parallel = std::isinf(robust.chosen) ? "" : plain_number(robust.chosen);
    out += upper_name(robust.name) + "," + plain_number(design.exact.pots[i].chosen) + "," +
           parallel + "," + plain_number(design.exact.pots[i].pot) + "," +
           plain_number(robust.pot) + "," + plain_number(robust.effective_max) + kEnd;
  }
  out += "etage,obtenu_min,obtenu_max,marge_min_pct,marge_max_pct,part_tiennent,"
         "domine_min,part_min,domine_max,part_max";
  out += kEnd;
  for (const RobustStage &stage : design.stages) {
    const auto dominant = [](const EndVariance &variance) {
      return variance.dominant < 0 ? std::string(",")
                                   : std::string(kTolerancePartNames[variance.dominant].name) +
                                         "," + plain_number(variance.shares[variance.dominant]);
    };
    out += std::string(kStageNames[int(stage.stage)].name) + "," +
           plain_number(stage.achieved.min) + "," + plain_number(stage.achieved.max) + "," +
           plain_number(stage.min_margin_percent) + "," + plain_number(stage.max_margin_percent) +
           "," + plain_number(stage.share) + "," + dominant(stage.min_variance) + "," +
           dominant(stage.max_variance) + kEnd;
  }
  out += "et_si,resistances_pct,part_tiennent";
  out += kEnd;
  for (const WhatIf &row : design.what_if) {
    static constexpr const char *kNames[] = {"serie_plus_serree", "condensateur_5", "potards_10"};
    out += std::string(kNames[int(row.change)]) + "," + plain_number(row.resistor_percent) + "," +
           plain_number(row.share) + kEnd;
  }
  return out;
}

std::string robust_refusal_table(const std::string &why) {
  return std::string(kEnd) + kTitle + " : " + why + kEnd;
}

std::string robust_refusal_csv(const std::string &why) {
  std::string quoted = "\"";
  for (const char c : why) {
    quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
  }
  return std::string(kEnd) + "conception_robuste," + quoted + "\"" + kEnd;
}
