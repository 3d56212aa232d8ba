#include "engine/timer_ranges.h"

#include <cmath>
#include <optional>

#include "engine/circuit.h"
#include "engine/envelope.h"
#include "engine/formulas.h"
#include "engine/realistic_formulas.h"

namespace {

double &end_of(Range &range, bool at_max) { return at_max ? range.max : range.min; }

double finite_or_infinite(const std::optional<double> &seconds) {
  return seconds ? *seconds : INFINITY;
}

// The decay's setting: the formulas pair its shortest with the smaller of
// the divider's resistances at the R4 Min and R4 Max marks, its longest with
// the larger, each with the other knobs at that end.
KnobSetting decay_setting(const BuildValues &build, bool at_max) {
  KnobSetting setting = knob_setting(build, at_max);
  const bool min_mark_smaller = divider_resistance(build, build.r4_min_position) <=
                                divider_resistance(build, build.r4_max_position);
  setting.sustain_position =
      (at_max == min_mark_smaller) ? build.r4_max_position : build.r4_min_position;
  return setting;
}

} // namespace

double judged_note(const BuildValues &nominal) { return default_gate(nominal); }

TimerOutcome timer_outcome(const BuildValues &build, const TimerModel *model, double gate) {
  TimerOutcome outcome{build_ranges(build), {0, 0}};
  if (model == nullptr) {
    return outcome;
  }
  for (const bool at_max : {false, true}) {
    const KnobSetting setting = knob_setting(build, at_max);
    const RealisticStages stages = realistic_stages(build, setting, *model, gate);
    // The decay's own setting is the plot's but where the formulas pair the
    // other mark with this end: worked out again only then.
    const KnobSetting paired = decay_setting(build, at_max);
    const std::optional<double> decay = paired.sustain_position == setting.sustain_position
                                            ? stages.decay
                                            : realistic_stages(build, paired, *model, gate).decay;
    const auto stage = [&](Stage s) -> Range & {
      return outcome.ranges.stages[static_cast<int>(s)];
    };
    end_of(stage(Stage::attack), at_max) = finite_or_infinite(stages.attack);
    end_of(stage(Stage::decay), at_max) = finite_or_infinite(decay);
    end_of(stage(Stage::sustain), at_max) = stages.sustain;
    end_of(stage(Stage::release), at_max) = stages.release;
    end_of(outcome.release_floor, at_max) = stages.release_end_level;
  }
  return outcome;
}

BuildRanges timer_build_ranges(const BuildValues &build, const TimerModel *model, double gate) {
  return timer_outcome(build, model, gate).ranges;
}

Range release_floor(const BuildValues &build, const TimerModel *model, double gate) {
  return timer_outcome(build, model, gate).release_floor;
}

void place_sustain_marks(BuildValues &build, Range levels, const TimerModel &model, double gate) {
  for (const bool at_max : {false, true}) {
    KnobSetting setting = knob_setting(build, at_max);
    const double level = at_max ? levels.max : levels.min;
    // The level at the note's end rises with the knob: halve the travel.
    double low = 0, high = 1;
    for (int i = 0; i < 60; ++i) {
      setting.sustain_position = (low + high) / 2;
      (realistic_stages(build, setting, model, gate).sustain < level ? low : high) =
          setting.sustain_position;
    }
    // The mark on the requirement's side: at or under the lower level, at
    // or over the higher.
    (at_max ? build.r4_max_position : build.r4_min_position) = at_max ? high : low;
  }
}

double stage_path_ohms(Stage stage, double seconds, const BuildValues &build, bool at_max,
                       const TimerModel *model, double gate) {
  const KnobSetting setting = knob_setting(build, at_max);
  if (model != nullptr && stage == Stage::attack) {
    return realistic_attack_ohms(seconds, build, *model);
  }
  if (model != nullptr && stage == Stage::decay) {
    return realistic_decay_ohms(seconds, build, decay_setting(build, at_max), *model, gate);
  }
  if (model != nullptr && stage == Stage::release) {
    return realistic_release_ohms(seconds, build, *model,
                                  realistic_stages(build, setting, *model, gate).sustain);
  }
  return static_cast<double>(stage == Stage::attack ? attack_resistance(seconds, build.c)
                                                    : five_tau_resistance(seconds, build.c));
}
