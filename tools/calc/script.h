#pragma once

// adsr555-calc's scripts: what a user does in the dialogs, one step a line.
//
//   NAME=TEXT   types TEXT (the rest of the line, verbatim) into a field
//   generate    "Générer !!!"           verify   "Vérifier"
//   level2      "Niveau 2 !"            compute  "Génére moi sa !!!"
//   sheet       prints the design sheet pots     prints the pot sheet
//
// Blank lines and lines starting with "#" are skipped; a CR before the line
// feed is dropped. A script is checked whole before anything runs.

#include <string>
#include <string_view>
#include <variant>
#include <vector>

struct Step {
  enum class Kind { type, generate, verify, level2, compute, sheet, pots };
  Kind kind;
  int line;
  int control = 0;        // the field typed into
  bool in_level2 = false; // whether that field belongs to the level-2 dialog
  std::string text;       // what is typed, in Windows-1252
};

struct ScriptError {
  int line; // 0 when the script as a whole is at fault
  std::string message;
};

std::variant<std::vector<Step>, ScriptError> parse_script(std::string_view utf8_script);
