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

#include "build_ranges.h"
#include "circuit.h"
#include "timer_models.h"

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
