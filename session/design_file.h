#pragma once

// A design kept in a file: the cahier des charges as an adsr555-calc script,
// its fields typed one a line, then "generate". The calculator runs such a
// file as it runs any script; the program opens it as if the user typed the
// fields and clicked "Générer !!!". Nothing here knows a window: both fronts
// give their main dialog as the engine's form.

#include "engine/form.h"
#include "engine/refusal.h"
#include "session/design_session.h"

#include <string>
#include <string_view>
#include <vector>

// What the file asks of the main dialog, line by line.
struct DesignStep {
  enum class Kind { type, generate };
  Kind kind;
  int control = 0;  // the field typed into
  std::string text; // what is typed, in Windows-1252
};

struct DesignFile {
  std::vector<DesignStep> steps;
  // The lines that are none of the main dialog's steps (another command,
  // an unknown field, a character no field can hold), from 1; blank lines
  // and "#" comments are not among them.
  std::vector<int> skipped_lines;
};

// The file's steps, whatever it holds: what cannot be read is skipped.
DesignFile read_design_file(std::string_view bytes);

// The file at that path (UTF-8) read; refused, in French, when it cannot be
// read or holds no step of the main dialog at all (then it is no design, and
// opening it would only wipe the fields).
Result<DesignFile> load_design_file(const std::string &path_utf8);

// The file of the cahier des charges the main dialog shows (its fields as
// typed, in reading order, then "generate"), in UTF-8.
std::string design_file_text(Form &main_dialog);

// Opens the design in the main dialog: every field back to the text the
// program starts with, then the file's steps in order, each typed field a
// user edit and each "generate" the button's. Whether a generation ran.
bool open_design(DesignSession &session, Form &main_dialog, const DesignFile &file);
