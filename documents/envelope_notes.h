#pragma once

// What the envelope window says under its plot of the curves it draws: the
// build and the note, what a real 555 changes, what the pale bands are.

#include "engine/envelope.h"
#include "engine/envelope_spread.h"
#include "engine/standard_series.h"
#include "engine/timer_models.h"
#include "engine/tolerance.h"

#include <string>

// "Montage en E24 (voir « Pièces normalisées »), note tenue 1,2 s." and,
// when the voices follow a simulated 555 (`played`, else none), which one.
std::string note_sentence(bool robust, Series series, double gate, const TimerModel *played);

// Which curve the voices follow, when it is not the formulas'.
std::string played_curve_sentence(const TimerModel *played);

// What a real 555 changes, said the program's way: the attack and the
// release's end at the potentiometers' minimum, from the simulation of
// `formulas`' note with `timer` (its curve at the minimum: `simulated_at_min`).
std::string simulation_sentence(const Envelope &formulas,
                                const std::vector<EnvelopePoint> &simulated_at_min,
                                const TimerModel &timer);

// What the bands are, said when they appear: the tolerances they come from,
// and that only the parts vary in them, not the 555 nor the diodes.
std::string builds_sentence(const EnvelopeSpread &spread, const ToleranceSettings &tolerances,
                            Series series);
