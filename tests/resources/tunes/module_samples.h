#pragma once

// The sample data of a ProTracker or Impulse Tracker module, read from its
// headers, for checks that the player's API cannot make.

#include <cstdint>
#include <string>
#include <vector>

struct ModuleSample {
  std::string name;
  std::vector<double> data;                 // in 8-bit steps, -128 to 127
  std::size_t loop_start = 0, loop_end = 0; // in sample frames; equal when not looped
};

// Empty when the bytes are neither an "M.K." module nor an "IMPM" module.
std::vector<ModuleSample> module_samples(const std::vector<std::uint8_t> &bytes);
