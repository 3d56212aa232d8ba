#pragma once

// The arguments of the commands about the parts of a build, checked when the
// script is read, before anything runs.

#include <string>
#include <string_view>
#include <vector>

#include "script.h"

// Each returns an empty text when the words are fine, else what is wrong.
std::string parse_parts_arguments(const std::vector<std::string_view> &words, Step &step);
std::string parse_tolerance_arguments(const std::vector<std::string_view> &words, Step &step);
std::string parse_envelope_arguments(const std::vector<std::string_view> &words, Step &step);
std::string parse_report_arguments(const std::vector<std::string_view> &words, Step &step);
