#pragma once

// The arguments of the commands about the parts of a build, checked when the
// script is read, before anything runs.

#include <string>
#include <string_view>
#include <vector>

#include "calc/script.h"

// A plain decimal number without a sign, all of the text: "5", "0.5", "12.".
// The only signs an argument holds are the two of c=-PCT,+PCT, which say
// which side of the value each percentage is on.
bool read_number(std::string_view text, double &value);

// A gate length in seconds within the session's limit; gate_complaint() says
// what a word that is none is not.
bool read_gate(std::string_view text, double &seconds);
std::string gate_complaint();

// Each returns an empty text when the words are fine, else what is wrong.
std::string parse_parts_arguments(const std::vector<std::string_view> &words, Step &step);
std::string parse_tolerance_arguments(const std::vector<std::string_view> &words, Step &step);
std::string parse_envelope_arguments(const std::vector<std::string_view> &words, Step &step);
std::string parse_report_arguments(const std::vector<std::string_view> &words, Step &step);
// "save" needs its file; the name is taken whole from the line.
std::string parse_save_arguments(const std::vector<std::string_view> &words, Step &step);
