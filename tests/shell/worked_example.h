#pragma once

// The design of the calculator's worked example, typed into the main dialog:
// R3+R4 10k, R5 1k and a shortest decay of 200 ms (typed "200m"); the other
// fields keep their template texts (Vcc 15, Vd 0.7, C 10u, attack 100m-500m,
// decay max 500m, sustain 5,5-7,5, release 200m-500m). C typed as 0.00001
// gives the same fields, but the C field is too narrow to take that many
// keystrokes.

#include "tests/shell/user_script.h"

#include <map>
#include <string>

inline UserScript &type_worked_example(UserScript &script) {
  return script.type(IDD_MAIN, IDC_R3R4, "10k")
      .type(IDD_MAIN, IDC_R5, "1k")
      .type(IDD_MAIN, IDC_DECAY_MIN, "200m");
}

// The eight output fields after its generation, by control number.
inline const std::map<int, std::string> kWorkedExampleOutputs = {
    {IDC_R8_MAX, "6000"}, {IDC_R9, "4000"},     {IDC_R7, "9102"}, {IDC_R6_MAX, "36410"},
    {IDC_R4_MAX, "4987"}, {IDC_R4_MIN, "3520"}, {IDC_R2, "1606"}, {IDC_R1_MAX, "5668"},
};

inline std::map<int, std::string> main_outputs() {
  std::map<int, std::string> shown;
  for (const auto &[control, text] : kWorkedExampleOutputs) {
    shown[control] = field_text(IDD_MAIN, control);
  }
  return shown;
}

inline const std::string kGenerated =
    "message to 3354 | Enjoy this release ! | Voilà vos valeurs jeune samourai !";
