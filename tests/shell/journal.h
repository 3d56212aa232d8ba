#pragma once

// What happened during one run of the program, in order, in one list: each
// call to the music library ("MUSIC_MusicPlay()"), each message box as it was
// dismissed, and each action of the scripted user. A test pins a whole run by
// comparing the list.

#include <string>
#include <vector>

std::vector<std::string> &journal();

// The entries that start with `prefix`, in order (e.g. "MUSIC_" for the music
// calls alone).
std::vector<std::string> journal_entries(const std::string &prefix);
