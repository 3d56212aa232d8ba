#pragma once

#include "extended.h"

// Reads the engineering notation that students type into a field ("10u",
// "4,7k", "15", "100m") and never fails: every character it does not know is
// skipped, and a text without digits is 0. Only the first 98 characters are
// looked at. The result is extended; callers round it when they store it.
Extended parse_value(const char *text);
