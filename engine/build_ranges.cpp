#include "engine/build_ranges.h"

#include <cmath>
#include <utility>

#include "engine/extended.h"
#include "engine/formulas.h"

Extended divider_resistance(const BuildValues &build, double position) {
  const Extended r4 = Extended(position) * build.r3r4;
  const Extended r3 = Extended(build.r3r4) - r4;
  return r4 * (r3 + build.r5) / (Extended(build.r3r4) + build.r5);
}

DividerSpan divider_span(const BuildValues &build) {
  const Extended at_min = divider_resistance(build, build.r4_min_position);
  const Extended at_max = divider_resistance(build, build.r4_max_position);
  return at_min > at_max ? DividerSpan{at_max, at_min} : DividerSpan{at_min, at_max};
}

namespace {

Extended sustain_level(const BuildValues &build, Extended r4) {
  return Extended(build.vd) + r4 * build.vcc / (Extended(build.r3r4) + build.r5);
}

Range range(Extended min, Extended max) {
  return {static_cast<double>(min), static_cast<double>(max)};
}

constexpr double kSlack = 1e-9;

} // namespace

BuildRanges build_ranges(const BuildValues &b) {
  const Extended attack_k = Extended(kAttackTimeConstants) * b.c;
  const Extended five_tau = Extended(kReleaseAndDecayTimeConstants) * b.c;

  const auto [rth_low, rth_high] = divider_span(b);

  BuildRanges ranges{};
  ranges.stages[static_cast<int>(Stage::attack)] =
      range(attack_k * b.r7, attack_k * (Extended(b.r7) + b.r6_effective));
  ranges.stages[static_cast<int>(Stage::decay)] =
      range(five_tau * (b.r2 + rth_low), five_tau * (Extended(b.r2) + b.r1_effective + rth_high));
  ranges.stages[static_cast<int>(Stage::sustain)] =
      range(sustain_level(b, Extended(b.r4_min_position) * b.r3r4),
            sustain_level(b, Extended(b.r4_max_position) * b.r3r4));
  ranges.stages[static_cast<int>(Stage::release)] =
      range(five_tau * b.r9, five_tau * (Extended(b.r9) + b.r8_effective));
  ranges.sustain_travel = range(b.vd, sustain_level(b, b.r3r4));
  ranges.threshold = upper_threshold(b.vcc);
  return ranges;
}

Range required_range(const DesignSheet &sheet, Stage stage) {
  switch (stage) {
  case Stage::attack:
    return {sheet.attack_min, sheet.attack_max};
  case Stage::decay:
    return {sheet.decay_min, sheet.decay_max};
  case Stage::sustain:
    return {sheet.sustain_min, sheet.sustain_max};
  case Stage::release:
    return {sheet.release_min, sheet.release_max};
  }
  return {};
}

bool covers(const BuildRanges &ranges, Stage stage, Range required) {
  if (stage == Stage::sustain && !(required.max < ranges.threshold)) {
    return false;
  }
  const Range reach = stage == Stage::sustain ? ranges.sustain_travel : ranges[stage];
  return reach.min <= required.min + kSlack * std::abs(required.min) &&
         reach.max >= required.max - kSlack * std::abs(required.max);
}

BuildValues exact_build(const DesignSheet &sheet) {
  return {
      .vcc = sheet.vcc,
      .vd = sheet.vd,
      .c = sheet.c,
      .r3r4 = sheet.r3r4,
      .r5 = sheet.r5,
      .r4_min_position = sheet.r4_min / sheet.r3r4,
      .r4_max_position = sheet.r4_max / sheet.r3r4,
      .r7 = sheet.r7,
      .r6_effective = sheet.r6_max,
      .r2 = sheet.r2,
      .r1_effective = sheet.r1_max,
      .r9 = sheet.r9,
      .r8_effective = sheet.r8_max,
  };
}
