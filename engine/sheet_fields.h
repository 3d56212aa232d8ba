#pragma once

// The 21 fields of the main dialog, in the order a reading takes them, which
// is not the order on screen: sustain comes before release, and the outputs
// are read R1 Max, R2, R4 Min, R4 Max, R6 Max, R7, R8 Max, R9.

#include <string_view>

#include "cp1252.h"
#include "design_sheet.h"

// What an empty field means.
enum class FieldKind {
  required,  // a message, and the sheet keeps its previous value
  defaulted, // stores the row's default, silently
  capacitor, // required, and then must be greater than 0
  output,    // a resistor: optional when generating (empty reads 0), required when verifying
};

struct SheetField {
  int control;
  std::string_view name; // the DesignSheet member's name, for scripts and reports
  double DesignSheet::*value;
  FieldKind kind;
  double default_value;        // defaulted fields only
  const char *missing_message; // shown under "Stupide !" when a required field is empty
};

inline constexpr SheetField kSheetFields[] = {
    {204, "vcc", &DesignSheet::vcc, FieldKind::required, 0, "Merci d'entrer une valeur pour Vcc"},
    {141, "vd", &DesignSheet::vd, FieldKind::defaulted, 0, nullptr},
    {49245, "c", &DesignSheet::c, FieldKind::capacitor, 0,
     "Merci d'entrer une valeur pour le condensateur"},
    {45149, "r3r4", &DesignSheet::r3r4, FieldKind::required, 0,
     "Merci d'entrer une valeur pour R3+R4 (potard)"},
    {229, "r5", &DesignSheet::r5, FieldKind::defaulted, 500, nullptr},
    {2645, "attack_min", &DesignSheet::attack_min, FieldKind::required, 0,
     "T'as oublié le cahier des charges (Valeur Min de l'attack !)"_cp1252},
    {2650, "attack_max", &DesignSheet::attack_max, FieldKind::required, 0,
     "T'as oublié le cahier des charges (Valeur Max de l'attack !)"_cp1252},
    {3557, "decay_min", &DesignSheet::decay_min, FieldKind::required, 0,
     "T'as oublié le cahier des charges (Valeur Min du Decay !)"_cp1252},
    {3562, "decay_max", &DesignSheet::decay_max, FieldKind::required, 0,
     "T'as oublié le cahier des charges (Valeur Max du Decay !)"_cp1252},
    {293, "sustain_min", &DesignSheet::sustain_min, FieldKind::required, 0,
     "T'as oublié le cahier des charges (Valeur Min du sustain !)"_cp1252},
    {298, "sustain_max", &DesignSheet::sustain_max, FieldKind::required, 0,
     "T'as oublié le cahier des charges (Valeur Max du sustain !)"_cp1252},
    {3669, "release_min", &DesignSheet::release_min, FieldKind::required, 0,
     "T'as oublié le cahier des charges (Valeur Min du Release !)"_cp1252},
    {3674, "release_max", &DesignSheet::release_max, FieldKind::required, 0,
     "T'as oublié le cahier des charges (Valeur Max du Release !)"_cp1252},
    {81, "r1_max", &DesignSheet::r1_max, FieldKind::output, 0,
     "Merci d'entrer une valeur pour R1 Max"},
    {82, "r2", &DesignSheet::r2, FieldKind::output, 0, "Merci d'entrer une valeur pour R2"},
    {1345, "r4_min", &DesignSheet::r4_min, FieldKind::output, 0,
     "Merci d'entrer une valeur pour R4 Min"},
    {1354, "r4_max", &DesignSheet::r4_max, FieldKind::output, 0,
     "Merci d'entrer une valeur pour R4 Max"},
    {86, "r6_max", &DesignSheet::r6_max, FieldKind::output, 0,
     "Merci d'entrer une valeur pour R6 Max"},
    {87, "r7", &DesignSheet::r7, FieldKind::output, 0, "Merci d'entrer une valeur pour R7"},
    {88, "r8_max", &DesignSheet::r8_max, FieldKind::output, 0,
     "Merci d'entrer une valeur pour R8 Max"},
    {89, "r9", &DesignSheet::r9, FieldKind::output, 0, "Merci d'entrer une valeur pour R9"},
};

// The control that shows a sheet value; 0 for the derived values, which no
// field shows.
constexpr int sheet_control(double DesignSheet::*value) {
  for (const SheetField &field : kSheetFields) {
    if (field.value == value) {
      return field.control;
    }
  }
  return 0;
}
