#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The bytes of a small ProTracker module built on the spot: one 64-row pattern
// in which channel 0 starts a looped square wave on its first row and holds it,
// so that the tune sounds without a gap from its first frame to its end.
// `period` is the note's Amiga period: 428 is C-2, smaller is higher.
constexpr int kTinyModulePeriod = 428;
constexpr int kTinyModuleAnotherPeriod = 320;
std::vector<std::uint8_t> make_tiny_module(int period = kTinyModulePeriod);

// The bytes of one of the program's tunes ("main.mod", "level2.it"); empty if
// it cannot be read.
std::vector<std::uint8_t> read_tune(const std::string &name);
