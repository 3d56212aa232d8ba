#pragma once

// The 21 fields of the main dialog, in the order a reading takes them, which
// is not the order on screen: sustain comes before release, and the outputs
// are read R1 Max, R2, R4 Min, R4 Max, R6 Max, R7, R8 Max, R9.

#include <string_view>

#include "codepage/cp1252.h"
#include "engine/design_sheet.h"
#include "resources/resource_ids.h"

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
    {IDC_VCC, "vcc", &DesignSheet::vcc, FieldKind::required, 0,
     "Merci d'entrer une valeur pour Vcc"},
    {IDC_VD, "vd", &DesignSheet::vd, FieldKind::defaulted, 0, nullptr},
    {IDC_C, "c", &DesignSheet::c, FieldKind::capacitor, 0,
     "Merci d'entrer une valeur pour le condensateur"},
    {IDC_R3R4, "r3r4", &DesignSheet::r3r4, FieldKind::required, 0,
     "Merci d'entrer une valeur pour R3+R4 (potard)"},
    {IDC_R5, "r5", &DesignSheet::r5, FieldKind::defaulted, 500, nullptr},
    {IDC_ATTACK_MIN, "attack_min", &DesignSheet::attack_min, FieldKind::required, 0,
     "T'as oublié le cahier des charges (Valeur Min de l'attack !)"_cp1252},
    {IDC_ATTACK_MAX, "attack_max", &DesignSheet::attack_max, FieldKind::required, 0,
     "T'as oublié le cahier des charges (Valeur Max de l'attack !)"_cp1252},
    {IDC_DECAY_MIN, "decay_min", &DesignSheet::decay_min, FieldKind::required, 0,
     "T'as oublié le cahier des charges (Valeur Min du Decay !)"_cp1252},
    {IDC_DECAY_MAX, "decay_max", &DesignSheet::decay_max, FieldKind::required, 0,
     "T'as oublié le cahier des charges (Valeur Max du Decay !)"_cp1252},
    {IDC_SUSTAIN_MIN, "sustain_min", &DesignSheet::sustain_min, FieldKind::required, 0,
     "T'as oublié le cahier des charges (Valeur Min du sustain !)"_cp1252},
    {IDC_SUSTAIN_MAX, "sustain_max", &DesignSheet::sustain_max, FieldKind::required, 0,
     "T'as oublié le cahier des charges (Valeur Max du sustain !)"_cp1252},
    {IDC_RELEASE_MIN, "release_min", &DesignSheet::release_min, FieldKind::required, 0,
     "T'as oublié le cahier des charges (Valeur Min du Release !)"_cp1252},
    {IDC_RELEASE_MAX, "release_max", &DesignSheet::release_max, FieldKind::required, 0,
     "T'as oublié le cahier des charges (Valeur Max du Release !)"_cp1252},
    {IDC_R1_MAX, "r1_max", &DesignSheet::r1_max, FieldKind::output, 0,
     "Merci d'entrer une valeur pour R1 Max"},
    {IDC_R2, "r2", &DesignSheet::r2, FieldKind::output, 0, "Merci d'entrer une valeur pour R2"},
    {IDC_R4_MIN, "r4_min", &DesignSheet::r4_min, FieldKind::output, 0,
     "Merci d'entrer une valeur pour R4 Min"},
    {IDC_R4_MAX, "r4_max", &DesignSheet::r4_max, FieldKind::output, 0,
     "Merci d'entrer une valeur pour R4 Max"},
    {IDC_R6_MAX, "r6_max", &DesignSheet::r6_max, FieldKind::output, 0,
     "Merci d'entrer une valeur pour R6 Max"},
    {IDC_R7, "r7", &DesignSheet::r7, FieldKind::output, 0, "Merci d'entrer une valeur pour R7"},
    {IDC_R8_MAX, "r8_max", &DesignSheet::r8_max, FieldKind::output, 0,
     "Merci d'entrer une valeur pour R8 Max"},
    {IDC_R9, "r9", &DesignSheet::r9, FieldKind::output, 0, "Merci d'entrer une valeur pour R9"},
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
