#pragma once

// The three potentiometers of the level-2 dialog, in reading order: R1, R6, R8.

#include <string_view>

#include "cp1252.h"
#include "design_sheet.h"
#include "resources/resource_ids.h"

struct PotField {
  int control; // where the rating is typed
  std::string_view name;
  double PotSheet::*rating;
  const char *missing_message;
  double DesignSheet::*maximum; // what the potentiometer and its resistor must reach
  const char *too_weak_message;
  int parallel_control; // where the parallel resistor is shown
  std::string_view parallel_name;
  double PotSheet::*parallel;
};

inline constexpr PotField kPotFields[] = {
    {IDC_POT_R1, "pot_r1", &PotSheet::pot_r1, "Merci d'entrer une valeur pour R1",
     &DesignSheet::r1_max, "Le potard R1 doit être plus puissant que la resistance maximum"_cp1252,
     IDC_PAR_R1, "par_r1", &PotSheet::par_r1},
    {IDC_POT_R6, "pot_r6", &PotSheet::pot_r6, "Merci d'entrer une valeur pour R6",
     &DesignSheet::r6_max, "Le potard R6 doit être plus puissant que la resistance maximum"_cp1252,
     IDC_PAR_R6, "par_r6", &PotSheet::par_r6},
    {IDC_POT_R8, "pot_r8", &PotSheet::pot_r8, "Merci d'entrer une valeur pour R8",
     &DesignSheet::r8_max, "Le potard R8 doit être plus puissant que la resistance maximum"_cp1252,
     IDC_PAR_R8, "par_r8", &PotSheet::par_r8},
};
