#pragma once

// The three potentiometers of the level-2 dialog, in reading order: R1, R6, R8.

#include <string_view>

#include "codepage/cp1252.h"
#include "engine/design_sheet.h"
#include "engine/potentiometers.h"
#include "resources/resource_ids.h"

struct PotField {
  const Potentiometer &pot;
  int control; // where the rating is typed
  std::string_view name;
  const char *missing_message;
  const char *too_weak_message;
  int parallel_control; // where the parallel resistor is shown
  std::string_view parallel_name;
};

inline constexpr PotField kPotFields[] = {
    {kPotentiometers[0], IDC_POT_R1, "pot_r1", "Merci d'entrer une valeur pour R1",
     "Le potard R1 doit être plus puissant que la resistance maximum"_cp1252, IDC_PAR_R1, "par_r1"},
    {kPotentiometers[1], IDC_POT_R6, "pot_r6", "Merci d'entrer une valeur pour R6",
     "Le potard R6 doit être plus puissant que la resistance maximum"_cp1252, IDC_PAR_R6, "par_r6"},
    {kPotentiometers[2], IDC_POT_R8, "pot_r8", "Merci d'entrer une valeur pour R8",
     "Le potard R8 doit être plus puissant que la resistance maximum"_cp1252, IDC_PAR_R8, "par_r8"},
};
