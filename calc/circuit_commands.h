#pragma once

// adsr555-calc's commands about the circuit itself: "schematic" draws it,
// "breadboard" places it on a breadboard,
// "netlist" writes it as an ngspice input, "simulate" runs it in ngspice and
// puts each stage beside the formulas'.

#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "calc/parts_commands.h"
#include "calc/script.h"

// Each returns an empty text when the words are fine, else what is wrong.
std::string parse_netlist_arguments(const std::vector<std::string_view> &words, Step &step);
std::string parse_simulate_arguments(const std::vector<std::string_view> &words, Step &step);
std::string parse_schematic_arguments(const std::vector<std::string_view> &words, Step &step);
std::string parse_breadboard_arguments(const std::vector<std::string_view> &words, Step &step);

// The reason a file could not be written, if one could not.
std::optional<std::string> run_netlist(const DesignSession &session,
                                       const CircuitArguments &arguments, std::ostream &out);
std::optional<std::string> run_schematic(const DesignSession &session,
                                         const CircuitArguments &arguments, std::ostream &out);
std::optional<std::string> run_breadboard(const DesignSession &session,
                                          const CircuitArguments &arguments, std::ostream &out);
std::optional<std::string> run_simulate(const DesignSession &session,
                                        const CircuitArguments &arguments, std::ostream &out);
