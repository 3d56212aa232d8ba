#pragma once

// The whole diagnosis of a captured envelope: fitted with the 555 the
// design was made for, judged against the bench's windows when the knobs'
// setting is known, and the parts ranked. When the design counts on the
// formulas' 555, the capture is also fitted with a real bipolar one: a
// build of the right parts on an NE555 has the longer attack its output's
// drop gives, and that is said rather than blamed on a part.

#include <array>
#include <optional>

#include "diagnosis/part_candidates.h"

namespace diagnosis {

struct StageVerdict {
  Stage stage;
  Measured measured;
  std::optional<Range> window; // the lab sheet's, at that setting
  bool inside;                 // within the window give or take the measurement's uncertainty
};

struct CaptureDiagnosis {
  FittedStages fit;
  Diagnosis diagnosis;
  std::array<StageVerdict, kStageCount> stages;
  // Set when the design counts on the formulas' 555 and a real bipolar 555
  // explains the capture much better: the fit and the parts are then that
  // 555's.
  const TimerModel *timer_seen = nullptr;
  // The supply as the peak shows it (the 555 turns round at its threshold,
  // 2/3 Vcc give or take the chip's own spread), and whether it differs from
  // the design's by more than that spread and a scope's gain allow.
  Measured supply;
  double design_supply = 0;
  bool supply_off = false;
};

// `windows`: the bench's windows at the setting the student names (each
// stage's 5th to 95th percentile of real builds), none when unknown.
capture::Result<CaptureDiagnosis>
diagnose_capture(const EnvelopeTrace &trace, const DesignParts &parts, const TimerModel &model,
                 KnobGuess guess, const std::optional<std::array<Range, kStageCount>> &windows);

} // namespace diagnosis
