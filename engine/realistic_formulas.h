#pragma once

// What a real 555 and real diodes make of the envelope, in closed form, by
// the stages as a scope measures them (stage_definitions.h). Each stage is C
// on a source through a path of resistances and diode-like drops (path_law.h):
//   attack   from the 555's output, at Vcc less its Darlington's (or CMOS
//            transistor's) drop, through D1, R7 and R6;
//   decay    into the sustain divider's tap (its Thevenin source, pin 7
//            conducting) through R1, R2 and D2;
//   release  into the gate input, at 0 V once the key is up, through R9,
//            R8 and D3 (the 555 plays no part).
// With the formulas' 555 the diodes are the formulas' (D2 drops the sheet's
// Vd, D1 and D3 nothing) and the output is at Vcc: each fall is then an
// exponential, and every figure is the formulas' own.

#include <optional>

#include "engine/build_ranges.h"
#include "engine/circuit.h"
#include "engine/timer_models.h"

// The four stages of one note held `gate` seconds, at one setting.
struct RealisticStages {
  // Unset: C charges towards a level below the threshold and the attack
  // never ends (a bipolar 555 on a low supply: the envelope then sticks
  // below its top while the key is held).
  std::optional<double> attack;
  std::optional<double> decay; // unset: the key was let go before the peak
  double sustain;              // the level at the note's end
  double release;
  // What C still holds when the release is over, one release time after the
  // gate's fall: a few hundred millivolts with a real D3, from where it
  // creeps down by about 0.1 V a decade of time and never reaches 0 V.
  double release_end_level;
};
RealisticStages realistic_stages(const BuildValues &build, const KnobSetting &setting,
                                 const TimerModel &model, double gate);

// The attack alone, and in time constants of R7 + R6 with C (1.0986 for the
// formulas).
std::optional<double> realistic_attack_time(const BuildValues &build, const KnobSetting &setting,
                                            const TimerModel &model);
std::optional<double> realistic_attack_factor(const BuildValues &build, const KnobSetting &setting,
                                              const TimerModel &model);

// The level of C `seconds` after the key's release, from `start_volts`.
double realistic_release_level(const BuildValues &build, const KnobSetting &setting,
                               const TimerModel &model, double start_volts, double seconds);

// C's level `seconds` into a stage that started with C at `from` volts,
// through a path of `path_ohms` (its resistors: the model adds its diodes'
// and its output's own), as a measured curve is followed point by point:
// the attack towards the 555's output (past the threshold too, where the
// 555 would turn round), the decay into a divider's tap of `tap_volts`
// (`path_ohms` then counts the divider's Thevenin resistance) and the
// release into the gate input at 0 V.
double realistic_attack_level(const BuildValues &build, double path_ohms, const TimerModel &model,
                              double from, double seconds);
double realistic_decay_level(const BuildValues &build, double tap_volts, double path_ohms,
                             const TimerModel &model, double from, double seconds);
double realistic_release_level(double path_ohms, const TimerModel &model, double farads,
                               double from, double seconds);

// The sustain divider seen from its tap once pin 7 conducts: its Thevenin
// source, the 555's discharge transistor counted.
struct DividerTap {
  double volts;
  double ohms;
};
DividerTap divider_tap(const BuildValues &build, const KnobSetting &setting,
                       const TimerModel &model);

// The inverses, for choosing parts: the resistance of the attack's path (R7
// plus what R6 gives), of the decay's (R2 and what R1 gives, plus the
// divider's Thevenin resistance at the setting as the formulas count it) or
// of the release's (R9 plus what R8
// gives) that makes a stage's figure. Zero when no resistance is short
// enough: the attack never ends, or a diode's slope alone outlasts the time.
double realistic_attack_ohms(double seconds, const BuildValues &build, const TimerModel &model);
double realistic_decay_ohms(double seconds, const BuildValues &build, const KnobSetting &setting,
                            const TimerModel &model, double gate);
double realistic_release_ohms(double seconds, const BuildValues &build, const TimerModel &model,
                              double start_volts);
