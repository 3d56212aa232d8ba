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
  return script.type(kMainDialog, 45149, "10k")
      .type(kMainDialog, 229, "1k")
      .type(kMainDialog, 3557, "200m");
}

// The eight output fields after its generation, by control number.
inline const std::map<int, std::string> kWorkedExampleOutputs = {
    {88, "6000"},   {89, "4000"},   {87, "9102"}, {86, "36410"},
    {1354, "4987"}, {1345, "3520"}, {82, "1606"}, {81, "5668"},
};

inline std::map<int, std::string> main_outputs() {
  std::map<int, std::string> shown;
  for (const auto &[control, text] : kWorkedExampleOutputs)
    shown[control] = field_text(kMainDialog, control);
  return shown;
}

inline const std::string kGenerated =
    "message to 3354 | Enjoy this release ! | Voilà vos valeurs jeune samourai !";
