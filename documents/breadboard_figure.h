#pragma once

// The breadboard plan as a figure, to scale (one hole pitch, 2,54 mm, is
// kBoardPitch pixels): the board, its rails and holes, every part in its
// real colours (a resistor's bands, a diode's ring, the 555's notch) with
// its legs in their holes, the wires, the supply, the gate input and the
// scope's probe, each labelled. What "adsr555-calc breadboard" saves and the
// "Plan de câblage" window shows.

#include "documents/figure.h"
#include "engine/design_parts.h"

inline constexpr double kBoardPitch = 20;

Figure breadboard_figure(const DesignParts &parts);
