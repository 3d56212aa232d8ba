#pragma once

// Cahiers des charges for the simulation's tests: the worked example, and
// sound sheets drawn at random from a seed, each generated without a message
// other than the success.

#include <vector>

#include "engine/build_ranges.h"
#include "engine/design_sheet.h"

struct SoundSheet {
  const char *name;
  DesignSheet sheet;
};

SoundSheet worked_example_sheet();

// `count` sheets whose sustain stays below the 2/3 Vcc threshold, as a
// circuit that works needs.
std::vector<SoundSheet> random_sound_sheets(int count, unsigned seed);
