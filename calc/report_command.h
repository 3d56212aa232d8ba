#pragma once

#include <optional>
#include <ostream>
#include <string>

#include "calc/parts_commands.h"
#include "calc/script.h"

// The lab sheet of the design, written whole to its file; the reason when it
// cannot be written. Dated from SOURCE_DATE_EPOCH when it is set, so that a
// build or a test gets the same bytes every day.
std::optional<std::string> run_report(const DesignSession &session,
                                      const ReportArguments &arguments, std::ostream &out);
