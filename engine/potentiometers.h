#pragma once

// The design's three potentiometers, R1, R6 and R8, each with the fixed
// resistor in series that sets its stage's shortest time: one table for the
// level-2 calculator, the parts analysis and the tooltips.

#include <string_view>

#include "engine/build_ranges.h"
#include "engine/design_sheet.h"

// The potentiometer ratings used for R1, R6 and R8.
struct PotRatings {
  double r1;
  double r6;
  double r8;
};

struct Potentiometer {
  Stage stage;
  std::string_view name;        // "r1"
  std::string_view label;       // "R1"
  double DesignSheet::*maximum; // R1 Max: what the potentiometer and its resistor must reach
  double PotSheet::*rating;     // as the level-2 dialog reads it
  double PotSheet::*parallel;   // the resistor it puts beside it
  double PotRatings::*rating_for_parts;
  std::string_view fixed_name; // "r2"
  std::string_view fixed_label;
  double DesignSheet::*fixed;
  double BuildValues::*fixed_in_build;
  double BuildValues::*effective_in_build; // the pair at full travel
};

// In the level-2 dialog's reading order, which is also the order the parts
// are listed in: decay, attack, release.
inline constexpr Potentiometer kPotentiometers[] = {
    {Stage::decay, "r1", "R1", &DesignSheet::r1_max, &PotSheet::pot_r1, &PotSheet::par_r1,
     &PotRatings::r1, "r2", "R2", &DesignSheet::r2, &BuildValues::r2, &BuildValues::r1_effective},
    {Stage::attack, "r6", "R6", &DesignSheet::r6_max, &PotSheet::pot_r6, &PotSheet::par_r6,
     &PotRatings::r6, "r7", "R7", &DesignSheet::r7, &BuildValues::r7, &BuildValues::r6_effective},
    {Stage::release, "r8", "R8", &DesignSheet::r8_max, &PotSheet::pot_r8, &PotSheet::par_r8,
     &PotRatings::r8, "r9", "R9", &DesignSheet::r9, &BuildValues::r9, &BuildValues::r8_effective},
};
