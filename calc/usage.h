#pragma once

#include <string>

// adsr555-calc's --help, its fields and commands taken from their tables.
std::string usage_text();

// What the calculator says when it is started from a file manager with no
// script: in French and in English, how it is meant to be run.
std::string started_alone_text();
