#pragma once

// Sheets whose sustain the decay can reach: under the 555's 2/3 Vcc
// threshold, with room above Vd. What the front ends' agreement and the
// impossible sheets (spoiled from them) are drawn from.

#include "tests/engine/random_sheets.h"

inline constexpr SheetDraw kReachableSheet{
    .vcc = {5, 16},
    .vd = {0, 1},
    .r3r4 = {1e3, 1e5},
    .r5_share = {0.01, 1},
    .sustain_ceiling = [](double vcc) { return 2 * vcc / 3; },
    .least_window = 0.02,
    .sustain_floor = 0.01,
    .attack = {0.001, 1},
    .decay = {0.001, 1},
    .release = {0.001, 1},
    .c = {1e-7, 1e-4},
    .attack_ratio = {1.01, 10},
    .decay_ratio = {1.5, 10},
    .release_ratio = {1.01, 10},
};
