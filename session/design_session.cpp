#include "session/design_session.h"

#include "engine/parse_value.h"
#include "engine/pot_fields.h"
#include "resources/resource_ids.h"
#include "resources/template_fields.h"

const PotRatings &template_pot_ratings() {
  // Read as a user's typing would be; the template does not change, so once
  // is enough.
  static const PotRatings ratings = [] {
    const auto texts = template_field_texts(IDD_LEVEL2);
    PotSheet pots{};
    for (const PotField &field : kPotFields) {
      pots.*field.pot.rating = static_cast<double>(parse_value(texts.at(field.control).c_str()));
    }
    return PotRatings{pots.pot_r1, pots.pot_r6, pots.pot_r8};
  }();
  return ratings;
}

namespace {
constexpr const char *kNoValuesGenerated =
    "Le dernier « Générer !!! » n'a pas donné de valeurs : pas de montage à montrer.";
} // namespace

void DesignSession::note_generated() {
  computed_ = true;
  robust_.reset();
  // A generation that gives values says so in the records; one that stops
  // on the cahier des charges leaves them as the edit left them.
  generation_failed_ = state_.values_generated != 1;
}

void DesignSession::note_verified() {
  computed_ = true;
  robust_.reset();
  generation_failed_ = false;
}

void DesignSession::choose_series(Series series) {
  series_ = series;
  if (robust_ && robust_->parts.series != series) {
    robust_.reset();
  }
}

PotRatings DesignSession::ratings() const {
  return pot_ratings_for_parts(state_.pots, template_pot_ratings());
}

std::variant<DesignParts, PartsRefusal> DesignSession::parts(Series series) const {
  auto parts = design_parts(state_.sheet, computed_, ratings(), series);
  // The sheet's own reason first, when it has one.
  if (generation_failed_ && std::holds_alternative<DesignParts>(parts)) {
    return PartsRefusal{kNoValuesGenerated};
  }
  return parts;
}

std::variant<DesignParts, PartsRefusal> DesignSession::build_parts() const {
  if (robust_) {
    return robust_->parts;
  }
  return parts(series_);
}

std::variant<RobustDesign, RobustRefusal>
DesignSession::robust_for(const RobustRequest &request) const {
  return robust_design(state_.sheet, computed_, ratings(), request);
}

namespace {

// The robust design for the request's tolerances and target in a series, or
// why there is none.
RobustResult robust_result(const DesignSession &session, const AnalysisRequest &request) {
  if (const std::string *why = std::get_if<std::string>(&request.tolerances))
    return "règle d'abord les tolérances, " + *why;
  RobustRequest robust;
  robust.series = session.series();
  robust.tolerances = std::get<ToleranceSettings>(request.tolerances);
  robust.tolerances.timer = request.timer; // parts sized for the 555 that judges them
  robust.target_percent = request.robust_target;
  auto result = session.robust_for(robust);
  if (const RobustRefusal *refusal = std::get_if<RobustRefusal>(&result))
    return refusal->message;
  return std::get<RobustDesign>(std::move(result));
}

} // namespace

std::variant<DesignAnalysis, PartsRefusal> DesignSession::analyse(const AnalysisRequest &request) {
  const auto exact = parts(series_);
  if (const PartsRefusal *refusal = std::get_if<PartsRefusal>(&exact)) {
    if (request.build != AnalysisRequest::Build::kept)
      robust_.reset();
    return *refusal;
  }
  DesignAnalysis analysis{std::get<DesignParts>(exact), request.timer, {}, std::nullopt};
  switch (request.build) {
  case AnalysisRequest::Build::kept:
    break;
  case AnalysisRequest::Build::exact:
    robust_.reset();
    break;
  case AnalysisRequest::Build::robust: {
    analysis.robust = robust_result(*this, request);
    const RobustDesign *design = std::get_if<RobustDesign>(&*analysis.robust);
    robust_ = design ? std::optional<RobustDesign>(*design) : std::nullopt;
    break;
  }
  }
  if (robust_)
    analysis.parts = robust_->parts;
  // The verdicts are the judging 555's, as the worst case and the Monte Carlo.
  judge_parts(analysis.parts, state_.sheet, request.timer);
  if (const ToleranceSettings *settings = std::get_if<ToleranceSettings>(&request.tolerances)) {
    ToleranceSettings judged = *settings;
    judged.timer = request.timer;
    note_tolerance_analysis(judged);
    analysis.tolerance = ToleranceOutcome{judged, worst_case(analysis.parts, state_.sheet, judged),
                                          monte_carlo(analysis.parts, state_.sheet, judged)};
  } else {
    analysis.tolerance = std::get<std::string>(request.tolerances);
  }
  return analysis;
}
