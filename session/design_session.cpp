#include "session/design_session.h"

#include "engine/generate_values.h"
#include "engine/parallel_resistors.h"
#include "engine/parse_value.h"
#include "engine/pot_fields.h"
#include "engine/read_design_sheet.h"
#include "engine/verify_values.h"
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

void DesignSession::generate(Form &main_dialog) {
  generate_values(state_, main_dialog);
  note_generated();
}

void DesignSession::verify(Form &main_dialog) {
  verify_values(state_, main_dialog);
  note_verified();
}

bool DesignSession::sheet_reads_whole(Form &main_dialog) {
  return read_design_sheet(state_, main_dialog, ReadingMode::verification) == 0;
}

void DesignSession::compute_parallel_resistors(Form &level2_dialog) {
  ::compute_parallel_resistors(state_, level2_dialog);
}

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

Result<DesignParts> DesignSession::parts(Series series) const {
  auto parts = design_parts(state_.sheet, computed_, ratings(), series);
  // The sheet's own reason first, when it has one.
  if (generation_failed_ && std::holds_alternative<DesignParts>(parts)) {
    return Refusal{kNoValuesGenerated};
  }
  return parts;
}

namespace {

// The build judged with a 555: a real one's sustain marks placed for it (a
// robust design made for it has them already), the stages' verdicts its own.
void judge_build(DesignParts &parts, const DesignSheet &sheet, const TimerModel *timer,
                 const std::optional<RobustDesign> &made_by) {
  if (timer != nullptr && (!made_by || made_by->request.tolerances.timer != timer)) {
    place_sustain_marks(parts, sheet, *timer);
  }
  judge_parts(parts, sheet, timer);
}

} // namespace

Result<DesignParts> DesignSession::build_parts() const {
  auto in_use = robust_ ? Result<DesignParts>(robust_->parts) : parts(series_);
  if (DesignParts *found = std::get_if<DesignParts>(&in_use); found && judge_ != nullptr) {
    judge_build(*found, state_.sheet, judge_, robust_);
  }
  return in_use;
}

Result<RobustDesign> DesignSession::robust_for(const RobustRequest &request) const {
  return robust_design(state_.sheet, computed_, ratings(), request);
}

namespace {

// The robust design for the request's tolerances and target, or why there is
// none.
RobustResult robust_result(const AnalysisInput &input, WorkProgress *progress) {
  const AnalysisRequest &request = input.request;
  if (const Refusal *why = std::get_if<Refusal>(&request.tolerances)) {
    return Refusal{"règle d'abord les tolérances, " + why->message};
  }
  RobustRequest robust;
  robust.series = input.series;
  robust.tolerances = std::get<ToleranceSettings>(request.tolerances);
  robust.tolerances.timer = request.timer; // parts sized for the 555 that judges them
  robust.tolerances.progress = progress;
  robust.target_percent = request.robust_target;
  return robust_design(input.sheet, input.computed, input.ratings, robust);
}

} // namespace

AnalysisOutcome work_out_analysis(const AnalysisInput &input, WorkProgress *progress) {
  const AnalysisRequest &request = input.request;
  if (const Refusal *refusal = std::get_if<Refusal>(&input.exact)) {
    const bool keeps = request.build == AnalysisRequest::Build::kept;
    return {*refusal, keeps ? input.kept : std::nullopt};
  }
  DesignAnalysis analysis{std::get<DesignParts>(input.exact), {}, std::nullopt};
  std::optional<RobustDesign> keep;
  switch (request.build) {
  case AnalysisRequest::Build::kept:
    keep = input.kept;
    break;
  case AnalysisRequest::Build::exact:
    break;
  case AnalysisRequest::Build::robust: {
    analysis.robust = robust_result(input, progress);
    if (const RobustDesign *design = std::get_if<RobustDesign>(&*analysis.robust)) {
      keep = *design;
    }
    break;
  }
  }
  if (keep) {
    analysis.parts = keep->parts;
  }
  // The verdicts are the judging 555's, as the worst case and the Monte Carlo.
  judge_build(analysis.parts, input.sheet, request.timer, keep);
  if (const ToleranceSettings *settings = std::get_if<ToleranceSettings>(&request.tolerances)) {
    ToleranceSettings judged = *settings;
    judged.timer = request.timer;
    judged.progress = progress;
    ToleranceOutcome outcome{judged, worst_case(analysis.parts, input.sheet, judged),
                             monte_carlo(analysis.parts, input.sheet, judged)};
    outcome.settings.progress = nullptr; // the settings it ran with, not its follower
    analysis.tolerance = std::move(outcome);
  } else {
    analysis.tolerance = std::get<Refusal>(request.tolerances);
  }
  return {std::move(analysis), std::move(keep)};
}

AnalysisInput DesignSession::analysis_input(const AnalysisRequest &request) const {
  return {request, state_.sheet, computed_, ratings(), series_, parts(series_), robust_};
}

Result<DesignAnalysis> DesignSession::take_in(AnalysisOutcome outcome) {
  robust_ = std::move(outcome.keep);
  if (const DesignAnalysis *analysis = std::get_if<DesignAnalysis>(&outcome.analysis)) {
    if (const ToleranceOutcome *tolerance = std::get_if<ToleranceOutcome>(&analysis->tolerance)) {
      note_tolerance_analysis(tolerance->settings);
    }
  }
  return std::move(outcome.analysis);
}

Result<DesignAnalysis> DesignSession::analyse(const AnalysisRequest &request) {
  return take_in(work_out_analysis(analysis_input(request)));
}
