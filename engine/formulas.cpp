/*
 * Works out the sustain divider's tap resistance at both R4 marks in Extended, rounding to double
 * only when storing.
 */
#include "engine/formulas.h"

void thevenin_step(DesignSheet &sheet) {
  sheet.r3_at_r4_max = static_cast<double>(Extended(sheet.r3r4) - sheet.r4_max);
  sheet.r3_at_r4_min = static_cast<double>(Extended(sheet.r3r4) - sheet.r4_min);
  const Extended divider = Extended(sheet.r3r4) + sheet.r5;
  // With R3+R4 10 kΩ, R5 10 kΩ and R4 5 kΩ, R3 is 5 kΩ and Rth is 5 k × 15 k / 20 k = 3.75 kΩ.
  sheet.rth_at_r4_min =
      static_cast<double>(sheet.r4_min * (Extended(sheet.r3_at_r4_min) + sheet.r5) / divider);
  sheet.rth_at_r4_max =
      static_cast<double>(sheet.r4_max * (Extended(sheet.r3_at_r4_max) + sheet.r5) / divider);
  sheet.rth_low = sheet.rth_at_r4_min;
  sheet.rth_high = sheet.rth_at_r4_max;
  // A NaN compares false: no swap, as on a tie.
  if (sheet.rth_at_r4_min > sheet.rth_at_r4_max) {
    sheet.rth_low = sheet.rth_at_r4_max;
    sheet.rth_high = sheet.rth_at_r4_min;
  }
}
