#include "documents/sheet_verdict.h"

#include <optional>
#include <variant>

#include "documents/report_text.h"
#include "documents/sheet_html.h"
#include "engine/display_round.h"
#include "wording/engineering_text.h"

namespace {

std::string percent(double share) { return format_decimal(share * 100, 4) + " %"; }

// A potentiometer as it is bought: its rating, and the resistor beside it.
std::string pair_bought(const PotPart &pot) {
  const std::optional<double> parallel = parallel_to_buy(pot);
  return "potard " + format_ohms(pot.pot) +
         (parallel ? " ∥ " + format_ohms(*parallel) : std::string(" seul"));
}

std::string parts_bought(const DesignParts &parts) {
  std::string text;
  for (const FixedPart &part : parts.fixed) {
    text += (text.empty() ? "" : ", ") + upper_name(part.name) + " " + format_ohms(part.chosen);
  }
  for (const PotPart &pot : parts.pots) {
    text += ", " + upper_name(pot.name) + " : " + pair_bought(pot);
  }
  return text;
}

// The margin a stage's end keeps in the robust design: how far its nominal
// time lies inside the cahier des charges.
std::string margin(const RobustDesign &design, Stage stage, bool at_max) {
  const RobustStage &kept = design.stages[static_cast<int>(stage)];
  std::string name(kStageNames[static_cast<int>(stage)].name);
  return name + (at_max ? " max +" : " min −") +
         format_decimal(at_max ? kept.max_margin_percent : kept.min_margin_percent, 3) + " %";
}

std::string note(const std::string &text) {
  return "<p class=\"note\">" + page_text(text) + "</p>";
}

} // namespace

std::string verdict_first(const LabSheet &lab) {
  if (!lab.offered && !(lab.robust && lab.monte.covers_share < kFewestGoodBuilds)) {
    return {};
  }
  std::string text = "Avec " + std::string(lab.robust ? "ces pièces" : "les pièces exactes") +
                     ", " + percent(lab.monte.covers_share) +
                     " seulement des vrais montages (chaque pièce tirée au sort dans sa "
                     "tolérance) tiennent tout le cahier des charges.";
  if (lab.offered) {
    if (const RobustDesign *design = std::get_if<RobustDesign>(lab.offered)) {
      text += " Monte plutôt les pièces robustes, avec des marges (" +
              format_decimal(design->request.target_percent, 3) + " % visés), que " +
              percent(design->after.share) + " des montages tiennent" +
              (lab.edition == SheetEdition::answer_key ? " : le calcul dit d'où elles viennent."
                                                       : " : " + parts_bought(design->parts) +
                                                             " (la liste des pièces plus bas est "
                                                             "celle des pièces exactes).") +
              " Leur fiche entière : « Conception : robuste » dans « Pièces normalisées », puis "
              "« Fiche de TP… ».";
    } else {
      text += " Pas de pièces robustes pour elles : " + std::get<Refusal>(*lab.offered).message;
    }
  }
  return "<p class=\"verdict-first\"><strong>À lire d'abord !</strong> " + page_text(text) + "</p>";
}

std::string robust_working(const DesignParts &parts, const RobustDesign *design) {
  std::string pairs;
  for (const FixedPart &part : parts.fixed) {
    pairs += (pairs.empty() ? "" : ", ") + upper_name(part.name) + " " + display_round(part.value) +
             " Ω → " + format_ohms(part.chosen) +
             (design ? " (" + margin(*design, part.stage, false) + ")" : std::string());
  }
  for (const PotPart &pot : parts.pots) {
    pairs += ", " + upper_name(pot.name) + " Max " + display_round(pot.maximum) + " Ω → " +
             pair_bought(pot) +
             (design ? " (" + margin(*design, pot.stage, true) + ")" : std::string());
  }
  if (!design) {
    return note("Ces valeurs sont les exactes. Les pièces à acheter sont celles de la conception "
                "robuste : des marges pour que les vrais montages, avec les tolérances de leurs "
                "pièces, tiennent le cahier des charges. Calculé → acheté : " +
                pairs + ".");
  }
  // The search's own order: each end's margin first, then the standard value.
  return note(
      "Ces valeurs sont les exactes. Les pièces robustes (" +
      format_decimal(design->request.target_percent, 3) +
      " % des montages visés) en partent : les vraies pièces s'écartent de leur valeur, alors "
      "leur conception éloigne chaque bout d'étage du cahier des charges d'une marge à la mesure "
      "de "
      "la dispersion des pièces dont il dépend (" +
      format_decimal(design->margin_factor, 3) +
      " écarts-types), prend la valeur normalisée (en dessous pour une résistance fixe, "
      "au-dessus pour la paire d'un potard), puis rapproche chaque pièce du calcul tant "
      "que la part visée tient ; entre parenthèses, la marge qui reste à l'étage. Calculé → "
      "acheté : " +
      pairs + ".");
}
