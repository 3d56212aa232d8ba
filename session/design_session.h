#pragma once

// The session around the engine, one for each run of a front end: what the
// dialogs and adsr555-calc both remember between a user's steps. They only
// translate their events into it.

#include "engine/design_parts.h"
#include "engine/design_sheet.h"
#include "engine/form.h"
#include "engine/robust_design.h"
#include "engine/tolerance.h"
#include "session/design_analysis.h"
#include "session/kept_capture.h"

#include <optional>
#include <variant>

class DesignSession {
public:
  // The engine's records, shared by every dialog, the nested ones included.
  EngineState &state() { return state_; }
  const EngineState &state() const { return state_; }

  // The main dialog's and the level-2 dialog's buttons, carried out on the
  // dialog that was clicked: its fields read, its results written, its
  // message boxes shown, and the session's notes kept.
  void generate(Form &main_dialog);
  void verify(Form &main_dialog);
  // Whether the sheet reads whole, outputs included, as the level-2
  // calculator needs before it opens (it works on the sheet's maxima); a
  // field that does not read says so in its message box.
  bool sheet_reads_whole(Form &main_dialog);
  void compute_parallel_resistors(Form &level2_dialog);

  // Whether "Générer !!!" or "Vérifier" has run at least once, whatever it
  // found: before that the sheet holds no design to buy parts for.
  bool computed() const { return computed_; }
  // A generation or a verification ran: the design is the sheet's again, and
  // a robust design made for the old one goes. A generation that gave no
  // values leaves no design to show: its sheet is half read, and the design
  // before it is not the cahier des charges the user sees.
  void note_generated();
  void note_verified();
  // The user edited the cahier des charges: verification may run again.
  void note_user_edit() { state_.values_generated = 0; }
  // Whether the last "Générer !!!" gave no values.
  bool generation_failed() const { return generation_failed_; }

  // The series the parts are chosen in (E24 at first: every shop has it).
  Series series() const { return series_; }
  // A robust design in another series goes with the old series.
  void choose_series(Series series);

  // The potentiometer ratings the parts are chosen with: the level-2
  // dialog's last reading, else its compiled template's.
  PotRatings ratings() const;

  // The exact design's parts in a series.
  Result<DesignParts> parts(Series series) const;
  // The parts of the build the analysis speaks of: the robust design's while
  // one is kept, else the chosen series'; judged with the session's 555.
  Result<DesignParts> build_parts() const;

  // The 555 the program's windows judge the build with (none: the formulas'
  // own): a real one's sustain marks are placed for it, and every window
  // shows the same build. The calculator names its 555 command by command.
  const TimerModel *judge() const { return judge_; }
  void judge_with(const TimerModel *timer) { judge_ = timer; }
  // The 555 the build in use is judged with: the session's, else the one a
  // kept robust design was sized for, else none (the formulas').
  const TimerModel *build_judge() const {
    return judge_ ? judge_ : robust_ ? robust_->request.tolerances.timer : nullptr;
  }

  // The robust design of this session's design for the request.
  Result<RobustDesign> robust_for(const RobustRequest &request) const;
  // The robust design whose parts the analysis speaks of, if any.
  const std::optional<RobustDesign> &robust() const { return robust_; }
  void keep_robust(std::optional<RobustDesign> design) { robust_ = std::move(design); }

  // Carries out what the user asks of the analysis: makes the robust design
  // asked for and keeps it as the build in use (or drops the one kept), notes
  // the tolerances it ran with, and gives what every view shows; or why the
  // sheet gives no parts.
  Result<DesignAnalysis> analyse(const AnalysisRequest &request);
  // The same in three steps, for a front end that works it out on another
  // thread: what the work needs, copied; then, once worked out, the outcome
  // taken in (the robust design kept or dropped, the tolerances noted).
  AnalysisInput analysis_input(const AnalysisRequest &request) const;
  Result<DesignAnalysis> take_in(AnalysisOutcome outcome);

  // The tolerances of the last tolerance analysis ("Pièces normalisées", the
  // calculator's "tolerance"), if one ran: the envelope's spread of builds
  // draws the same builds.
  const std::optional<ToleranceSettings> &analysed_tolerances() const { return tolerances_; }
  void note_tolerance_analysis(const ToleranceSettings &settings) { tolerances_ = settings; }

  // The capture of the student's build last opened, if any: kept whatever
  // the design does, measured against the build in use when asked.
  const std::optional<KeptCapture> &kept_capture() const { return capture_; }
  void keep_capture(std::optional<KeptCapture> kept) { capture_ = std::move(kept); }

private:
  EngineState state_{};
  bool computed_ = false;
  bool generation_failed_ = false;
  Series series_ = Series::e24;
  const TimerModel *judge_ = nullptr;
  std::optional<RobustDesign> robust_;
  std::optional<ToleranceSettings> tolerances_;
  std::optional<KeptCapture> capture_;
};

// The ratings the level-2 dialog's compiled template opens with.
const PotRatings &template_pot_ratings();
