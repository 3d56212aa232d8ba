#pragma once

// adsr555-calc's "measure": a scope's capture of the student's build read,
// fitted stage by stage, judged against the lab sheet's windows and
// diagnosed: which part is most likely off.

#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "calc/script.h"
#include "session/design_session.h"

// An empty text when the words are fine, else what is wrong.
std::string parse_measure_arguments(const std::vector<std::string_view> &words, Step &step);

// The reason a file could not be read or written, if one could not; what
// the capture says otherwise, as JSON Lines.
std::optional<std::string> run_measure(DesignSession &session, const MeasureArguments &arguments,
                                       std::ostream &out);
