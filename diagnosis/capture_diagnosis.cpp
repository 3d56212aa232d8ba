#include "diagnosis/capture_diagnosis.h"

#include <algorithm>
#include <cmath>

namespace diagnosis {
namespace {

// How much better a real 555 must explain the capture to be named: as a
// part must (three standard deviations).
constexpr double kTimerImprovement = 9;
// A scope's vertical gain is good to a few percent (2 % for most).
constexpr double kScopeGain = 0.02;

double best_score(const Diagnosis &d) {
  return d.candidates.empty() ? d.none_score : std::min(d.none_score, d.candidates[0].score);
}

std::array<StageVerdict, kStageCount>
verdicts(const FittedStages &fit, const std::optional<std::array<Range, kStageCount>> &windows) {
  const Measured measured[kStageCount] = {fit.attack, fit.decay, fit.sustain, fit.release};
  std::array<StageVerdict, kStageCount> stages{};
  for (int i = 0; i < kStageCount; ++i) {
    StageVerdict &v = stages[static_cast<std::size_t>(i)];
    v.stage = static_cast<Stage>(i);
    v.measured = measured[i];
    if (windows) {
      v.window = (*windows)[static_cast<std::size_t>(i)];
      const double slack = 2 * v.measured.uncertainty;
      v.inside =
          v.measured.value >= v.window->min - slack && v.measured.value <= v.window->max + slack;
    } else {
      v.inside = true;
    }
  }
  return stages;
}

} // namespace

capture::Result<CaptureDiagnosis>
diagnose_capture(const EnvelopeTrace &trace, const DesignParts &parts, const TimerModel &model,
                 KnobGuess guess, const std::optional<std::array<Range, kStageCount>> &windows) {
  const capture::Result<FittedStages> fitted = fit_stages(trace, parts.build, model);
  if (const auto *refusal = std::get_if<capture::Refusal>(&fitted)) {
    return *refusal;
  }
  CaptureDiagnosis result;
  result.fit = std::get<FittedStages>(fitted);
  result.diagnosis = diagnose(result.fit, parts, model, guess);
  if (!model.real_diodes) {
    const TimerModel &bipolar = *timer_model("ne555");
    const capture::Result<FittedStages> real = fit_stages(trace, parts.build, bipolar);
    if (const auto *fit = std::get_if<FittedStages>(&real)) {
      Diagnosis seen = diagnose(*fit, parts, bipolar, guess);
      if (best_score(seen) < best_score(result.diagnosis) - kTimerImprovement) {
        result.fit = *fit;
        result.diagnosis = std::move(seen);
        result.timer_seen = &bipolar;
      }
    }
  }
  // The supply from the peak: the chip's threshold strays within its limit
  // (three standard deviations), the scope's gain within its own. A supply
  // off by more is the supply's fault, not the parts': the capture is
  // fitted again on the supply it shows (twice: the peak moves a little
  // with the curve that meets it).
  const TimerModel &judged = result.timer_seen ? *result.timer_seen : model;
  const double fraction = judged.threshold_fraction;
  double vcc = result.fit.peak / fraction;
  const double spread = vcc * std::hypot(judged.threshold_limit / 3 / fraction, kScopeGain / 2);
  result.design_supply = parts.build.vcc;
  result.supply_off = std::abs(vcc - parts.build.vcc) > 3 * spread;
  if (result.supply_off) {
    DesignParts seen = parts;
    for (int pass = 0; pass < 2; ++pass) {
      seen.build.vcc = vcc;
      const capture::Result<FittedStages> again = fit_stages(trace, seen.build, judged);
      if (const FittedStages *fit = std::get_if<FittedStages>(&again)) {
        result.fit = *fit;
        vcc = fit->peak / fraction;
      }
    }
    result.diagnosis = diagnose(result.fit, seen, judged, guess);
  }
  result.supply = {vcc, spread};
  result.stages = verdicts(result.fit, windows);
  if (windows) {
    result.diagnosis.good = std::all_of(result.stages.begin(), result.stages.end(),
                                        [](const StageVerdict &v) { return v.inside; });
  }
  return result;
}

} // namespace diagnosis
