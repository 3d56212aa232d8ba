#include "engine/timer_ranges.h"

#include <cmath>
#include <optional>

#include "engine/circuit.h"
#include "engine/formulas.h"
#include "engine/realistic_formulas.h"

namespace {

double release_start(const BuildRanges &formulas, bool at_max) {
  const Range sustain = formulas[Stage::sustain];
  return at_max ? sustain.max : sustain.min;
}

} // namespace

BuildRanges timer_build_ranges(const BuildValues &build, const TimerModel *model) {
  BuildRanges ranges = build_ranges(build);
  if (model == nullptr) {
    return ranges;
  }
  const BuildRanges formulas = ranges;
  for (const bool at_max : {false, true}) {
    const KnobSetting setting = knob_setting(build, at_max);
    const std::optional<double> attack = realistic_attack_time(build, setting, *model);
    const double release =
        realistic_release(build, setting, *model, release_start(formulas, at_max)).seconds;
    Range &attack_range = ranges.stages[static_cast<int>(Stage::attack)];
    Range &release_range = ranges.stages[static_cast<int>(Stage::release)];
    (at_max ? attack_range.max : attack_range.min) = attack ? *attack : INFINITY;
    (at_max ? release_range.max : release_range.min) = release;
  }
  return ranges;
}

Range release_floor(const BuildValues &build, const TimerModel *model) {
  if (model == nullptr) {
    return {0, 0};
  }
  const BuildRanges formulas = build_ranges(build);
  Range floor{};
  for (const bool at_max : {false, true}) {
    (at_max ? floor.max : floor.min) = realistic_release(build, knob_setting(build, at_max), *model,
                                                         release_start(formulas, at_max))
                                           .floor;
  }
  return floor;
}

double stage_path_ohms(Stage stage, double seconds, const BuildValues &build, bool at_max,
                       const TimerModel *model) {
  if (model != nullptr && stage == Stage::attack) {
    return realistic_attack_ohms(seconds, build, *model);
  }
  if (model != nullptr && stage == Stage::release) {
    return realistic_release_ohms(seconds, build, *model,
                                  release_start(build_ranges(build), at_max));
  }
  return static_cast<double>(stage == Stage::attack ? attack_resistance(seconds, build.c)
                                                    : five_tau_resistance(seconds, build.c));
}
