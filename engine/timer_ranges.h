#pragma once

// What a build gives with a chosen 555, for the tolerance analysis and the
// robust design: the formulas' ranges, or with a real 555 the attack and the
// release of the realistic formulas. A real 555's attack charges C towards
// its output's high level less D1's drop; its release ends on D3's drop (see
// realistic_release). The decay and the sustain keep the formulas' figures:
// the sheet's Vd is D2's drop as the cahier des charges states it. (On the
// bench D2 drops less at the tiny current of a settled decay, and the
// sustain sits some 0.4 V lower; the simulation shows it.)
//
// Each setting is the envelope plot's: every knob at zero with the sustain
// knob at the R4 Min mark, or every knob at full travel with it at R4 Max; a
// release starts from that setting's sustain, the key held until it settles.

#include "engine/build_ranges.h"
#include "engine/timer_models.h"

// The ranges with `model`; the formulas' (build_ranges) when it is null. An
// attack that never ends (C charges towards a level below the threshold)
// lasts an infinite time.
BuildRanges timer_build_ranges(const BuildValues &build, const TimerModel *model);

// The level a release leaves C on, at the two settings: D3's drop with a
// real 555, nothing with the formulas' (their release ends within 0.7 % of 0 V).
Range release_floor(const BuildValues &build, const TimerModel *model);

// The resistance of a stage's path (R7 + R6, R2 + R1 + the divider, R9 + R8)
// that gives a time at a setting, the inverse of timer_build_ranges.
double stage_path_ohms(Stage stage, double seconds, const BuildValues &build, bool at_max,
                       const TimerModel *model);
