#pragma once

#include <string>

// adsr555-calc's --help, its fields and commands taken from their tables.
std::string usage_text();
