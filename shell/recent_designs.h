#pragma once

// The design files opened or saved last, the most recent first, kept in the
// program's settings file for the main dialog's context menu.

#include <cstddef>
#include <string>
#include <vector>

// As many as the menu shows (IDM_RECENT_DESIGN and the three after it).
constexpr std::size_t kRecentDesigns = 4;

// Their paths, UTF-8.
std::vector<std::string> recent_designs();
// The file goes first; the one that falls off the end is forgotten.
void note_recent_design(const std::string &path_utf8);
// A file that could not be opened leaves the list.
void forget_recent_design(const std::string &path_utf8);
