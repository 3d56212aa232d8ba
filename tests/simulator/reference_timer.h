#pragma once

// A bipolar 555 transistor by transistor, for the tests to hold the
// program's 555 against: the blocks of the equivalent schematic the
// datasheets print (the 5 kilohm divider, a comparator at the threshold with
// Darlington inputs, one at the trigger with PNP inputs, a flip-flop, the
// reset, the Darlington output with 3.9 kilohms across its output
// transistor, the discharge transistor), written here as our own circuit of
// generic transistors with round figures: no maker's model. Nothing in it is
// the program's law: the output's drop, the discharge pin's voltage, the
// threshold and the inputs' currents come out of the transistors.

#include <string>

#include "engine/spice_netlist.h"
#include "simulator/simulator.h"

// The subcircuit, pins in the program's order (gnd trig out reset cv thr dis
// vcc), its divider's top leg moved by a chip's threshold shift as the
// program draws it.
std::string reference_timer(double threshold_shift);

// The program's circuit for a request, its 555 replaced by the reference.
std::string with_reference_timer(const NetlistRequest &request);

// Both envelopes of that circuit, from ngspice's library.
Result<SimulatedEnvelope> simulate_with_reference_timer(const NetlistRequest &request);
