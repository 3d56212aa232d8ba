#pragma once

// adsr555-calc's commands about the parts of a build: "parts", "tolerance"
// and "envelope". They read the engine's records and never change them.

#include <optional>
#include <ostream>
#include <string>
#include <variant>

#include "design_parts.h"
#include "design_sheet.h"
#include "robust_design.h"
#include "script.h"

// What these commands remember between steps of one run.
struct PartsSession {
  bool computed = false; // a generation or a verification has run
  Series series = Series::e24;
  // The last robust design, until a generation, a verification or "parts"
  // naming another series: the commands on the parts of a build use its parts.
  std::optional<RobustDesign> robust = std::nullopt;
};

// The parts of the design in a series, with the potentiometers the level-2
// dialog last read (else its template's).
std::variant<DesignParts, PartsRefusal> session_parts(const EngineState &state,
                                                      const PartsSession &session, Series series);
// The potentiometer ratings the parts are chosen with: the level-2 dialog's.
PotRatings parts_ratings(const EngineState &state);

void run_parts(const EngineState &state, PartsSession &session, const PartsArguments &arguments,
               std::ostream &out);
void run_tolerance(const EngineState &state, const PartsSession &session,
                   const ToleranceSettings &settings, std::ostream &out);
// The reason a file could not be written, if one could not.
std::optional<std::string> run_envelope(const EngineState &state, const PartsSession &session,
                                        const EnvelopeArguments &arguments, std::ostream &out);

// The parts of the design as the commands see them; nullopt after printing
// why there are none.
std::optional<DesignParts> session_parts(const EngineState &state, const PartsSession &session,
                                         std::ostream &out);

// A number in a CSV file: as in JSON, without quotes.
std::string csv_number(double value);
