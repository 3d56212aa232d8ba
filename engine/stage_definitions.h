#pragma once

// Where each stage of the envelope begins and ends on a real circuit, as a
// student measures it with an oscilloscope's cursors, the key pressed once
// and held for a note. One definition for the simulation's curves, the
// realistic formulas, the tolerance analysis, the robust design, the
// envelope's notes and the lab sheet:
//
//   attack   from the gate's rise to the peak, where C reaches the 555's
//            threshold (2/3 Vcc) and the 555 turns round;
//   decay    from the peak to half-way down to the sustain, counted five
//            times over a half-life (× 5/ln 2 = 7.21) as the cahier des
//            charges counts a decay: five time constants;
//   sustain  the level at the note's end, just before the gate falls;
//   release  from the gate's fall to half the level at the fall, counted
//            the same way.
//
// Why half-way: on an exponential (the formulas' curve) the half-life times
// 5/ln 2 is exactly its five time constants, so a formulas' build reads as
// the formulas say. On a real circuit D2 and D3 end each fall with a long
// tail (a diode's resistance grows as its current falls, and C creeps down
// by some 0.1 V a decade of time): a point within 1 % of a level is reached
// seconds later or never, and a cursor's ±20 mV on that tail moves it by
// ±10 %, while half-way the curve is still steep and the cursor sure. What
// the diodes really do to a fall shows in the figure: its half-life grows
// as the drop of the diode takes a share of the step.

#include <numbers>

// A fall is timed until it has come this share of its way down.
inline constexpr double kFallTimedShare = 0.5;

// The stage's figure for its half-life: five time constants of an exponential.
inline constexpr double kFiveTimeConstantsPerHalfLife = 5 / std::numbers::ln2;
