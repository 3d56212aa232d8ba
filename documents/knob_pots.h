#pragma once

// Which of the build's potentiometers (R1, R6, R8) a knob of the circuit is,
// for the drawings that write its rating and draw its parallel resistor.

#include <optional>

#include "engine/circuit.h"
#include "engine/design_parts.h"

// None for the sustain potentiometer and for any part that is no knob.
const PotPart *pot_of(const CircuitPart &part, const DesignParts &parts);

// The resistor the build solders beside the knob named so; none when the
// potentiometer is left bare or the name is no such knob.
std::optional<double> parallel_of(std::string_view knob, const DesignParts &parts);
