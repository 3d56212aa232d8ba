#pragma once

// The circuit's formulas, shared by generation and verification.

#include "engine/design_sheet.h"
#include "engine/extended.h"

// A release or decay time lasts 5 time constants of its resistance with C; an
// attack time 1.09861229 (ln 3 to eight decimals, used exactly as written).
inline constexpr double kReleaseAndDecayTimeConstants = 5;
inline constexpr double kAttackTimeConstants = 1.09861229;
// e^-5: what five time constants leave of a step.
inline constexpr double kFiveTimeConstantsLeft = 0.006737946999085467;

// The 555's comparators: the attack ends when C reaches the upper threshold,
// and the trigger input fires below the lower one.
inline double upper_threshold(double vcc) { return 2 * vcc / 3; }
inline double lower_threshold(double vcc) { return vcc / 3; }

// The resistance that gives a release or decay time with C.
inline Extended five_tau_resistance(double time, double c) {
  return time / (Extended(kReleaseAndDecayTimeConstants) * c);
}

// The resistance that gives an attack time with C.
inline Extended attack_resistance(double time, double c) {
  return time / (Extended(kAttackTimeConstants) * c);
}

// Two resistances side by side.
inline Extended in_parallel(Extended a, Extended b) { return a * b / (a + b); }

// The resistor that, beside a potentiometer at full travel, makes the pair
// worth `target`: the level-2 calculator's formula.
inline Extended parallel_for(Extended target, Extended pot) {
  return target * pot / (pot - target);
}

// The R4 part of R3+R4 that puts the divider's tap at a sustain level.
inline Extended r4_for_sustain(const DesignSheet &sheet, double sustain) {
  return (Extended(sustain) - sheet.vd) * (Extended(sheet.r3r4) + sheet.r5) / sheet.vcc;
}

// The sustain divider seen from its tap, for the r4_min and r4_max in the
// sheet: R4 in parallel with R3 + R5, where R3 is the rest of R3+R4. Stores the
// six results; rth_low and rth_high are ordered by size when they compare.
void thevenin_step(DesignSheet &sheet);
