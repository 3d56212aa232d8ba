#pragma once

// adsr555-calc's commands about the parts of a build: "parts", "tolerance"
// and "envelope". They read the engine's records and never change them.

#include <optional>
#include <ostream>
#include <string>
#include <variant>

#include "calc/script.h"
#include "session/design_session.h"

void run_parts(DesignSession &session, const PartsArguments &arguments, std::ostream &out);
void run_tolerance(DesignSession &session, const ToleranceSettings &settings, std::ostream &out);
// The reason a file could not be written, if one could not.
std::optional<std::string> run_envelope(const DesignSession &session,
                                        const EnvelopeArguments &arguments, std::ostream &out);

// The parts of the design as the commands see them; nullopt after printing
// why there are none.
std::optional<DesignParts> session_parts(const DesignSession &session, std::ostream &out);

// A number in a CSV file: as in JSON, without quotes.
std::string csv_number(double value);
