#pragma once

#include "engine/extended.h"

// Reads the engineering notation that students type into a field ("10u",
// "4,7k", "15", "100m") and never fails: every character it does not know is
// skipped, and a text without digits is 0. Only the first 98 characters are
// looked at. The result is extended; callers round it when they store it.
Extended parse_value(const char *text);

// Whether a text reads as one number in that notation and nothing else:
// digits with at most one decimal mark ("4,7", "0.5", ",5"), then at most one
// multiplier (k, M, m, u, n), then at most a "%"; spaces around are allowed.
// The tool dialogs refuse what is not, where parse_value would make it 0.
bool reads_as_one_value(const char *text);
