#pragma once

// What a real 555 and real diodes change, in closed form: the attack charges
// C from the output's high level less D1's drop, and the release into the
// gate input stalls on D3's drop. With the diode's law V = N·Vt·ln(1 + I/Is)
// in series with the path's resistance R, C·dV/dt = ±I gives the time from a
// current I0 to a current I as
//   t = C·(N·Vt·(1/I - 1/I0) + R·ln(I0/I)),
// each current fixed by the voltage across the path. Without diode drops (the
// formulas' diodes) the charge is a plain exponential.

#include <optional>

#include "engine/build_ranges.h"
#include "engine/circuit.h"
#include "engine/timer_models.h"

// The attack time: from 0 V to the 555's threshold; nullopt when C charges
// towards a level below it and the attack never ends (a bipolar 555 on a low
// supply: the envelope then sticks at its top while the key is held).
std::optional<double> realistic_attack_time(const BuildValues &build, const KnobSetting &setting,
                                            const TimerModel &model);

// The attack time in time constants of R7 + R6 with C (1.0986 for the formulas).
std::optional<double> realistic_attack_factor(const BuildValues &build, const KnobSetting &setting,
                                              const TimerModel &model);

// The level of C `seconds` after the key's release, from `start_volts`: with
// real diodes it stalls a few hundred millivolts above 0 V.
double realistic_release_level(const BuildValues &build, const KnobSetting &setting,
                               const TimerModel &model, double start_volts, double seconds);

// The release of a real build, counted as the formulas count theirs: five
// time constants of the step that stands across R9 + R8, here until the
// current through them has fallen to e^-5 of its start. With the formulas'
// diode that is 5 (R9 + R8) C to 0.7 % of the start; with a real D3 the
// diode's own slope N·Vt/I adds to the time, the longer the lower the start,
// and C is left on D3's drop (the floor, some 0.3 to 0.4 V), from where it
// creeps down by about 0.1 V a decade of time and never reaches 0 V.
// The 555 plays no part: the gate input, not the 555, takes the current.
struct RealisticRelease {
  double seconds;
  double floor; // volts left on C when the release is over
};
RealisticRelease realistic_release(const BuildValues &build, const KnobSetting &setting,
                                   const TimerModel &model, double start_volts);

// The inverses, for choosing parts: the resistance of the attack's path (R7
// plus what R6 gives) or of the release's (R9 plus what R8 gives) that makes
// a time. Zero when no resistance is short enough: the attack never ends, or
// D1's or D3's slope alone outlasts the time.
double realistic_attack_ohms(double seconds, const BuildValues &build, const TimerModel &model);
double realistic_release_ohms(double seconds, const BuildValues &build, const TimerModel &model,
                              double start_volts);
