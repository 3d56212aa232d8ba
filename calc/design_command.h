#pragma once

// adsr555-calc's "design": the robust parts for a target share of good
// builds, and how sure that share is.

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "calc/parts_commands.h"
#include "calc/script.h"

// An empty text when the words are fine, else what is wrong; checked when
// the script is read.
std::string parse_design_arguments(const std::vector<std::string_view> &words, Step &step);

// Remembers the design in the session, for "parts", "tolerance" and
// "envelope" after it.
void run_design(DesignSession &session, const DesignArguments &arguments, std::ostream &out);
