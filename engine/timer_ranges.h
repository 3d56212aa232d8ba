#pragma once

// What a build gives with a chosen 555, for the tolerance analysis and the
// robust design: the formulas' ranges, or with a real 555 its four stages as
// a scope measures them (stage_definitions.h, realistic_formulas.h), for a
// note held `gate` seconds: the analyses play the envelope's default note of
// the design they judge, one note for all its builds.
//
// Each setting is the envelope plot's: every knob at zero with the sustain
// knob at the R4 Min mark, or every knob at full travel with it at R4 Max; a
// release starts from the level at that setting's note's end.

#include "engine/build_ranges.h"
#include "engine/timer_models.h"

// The note the analyses of a design play (DesignParts::note): the envelope's
// default one.
double judged_note(const BuildValues &nominal);

// The ranges with `model`; the formulas' (build_ranges) when it is null. A
// stage that never ends (an attack whose C charges towards a level below
// the threshold, a decay whose key is let go first) lasts an infinite time.
BuildRanges timer_build_ranges(const BuildValues &build, const TimerModel *model, double gate);

// What C still holds when a release is over, at the two settings: a few
// hundred millivolts on D3 with a real 555, nothing with the formulas' (their
// release ends within 0.7 % of 0 V).
Range release_floor(const BuildValues &build, const TimerModel *model, double gate);

// Where the sustain knob must sit for `levels` (the cahier des charges' at
// the R4 Min and R4 Max marks) at the note's end with a real 555: D2 drops
// less at a settled sustain's tiny current than the sheet's Vd, so the marks
// sit higher on the knob than the formulas' (at the knob's end when a level
// is beyond it).
void place_sustain_marks(BuildValues &build, Range levels, const TimerModel &model, double gate);

// Both at once, each setting's stages worked out once: what a worst case
// takes of every corner.
struct TimerOutcome {
  BuildRanges ranges;
  Range release_floor;
};
TimerOutcome timer_outcome(const BuildValues &build, const TimerModel *model, double gate);

// The resistance of a stage's path (R7 + R6; R2, R1 and the divider's
// Thevenin resistance; R9 + R8) that gives a time at a setting, the inverse
// of timer_build_ranges.
double stage_path_ohms(Stage stage, double seconds, const BuildValues &build, bool at_max,
                       const TimerModel *model, double gate);
