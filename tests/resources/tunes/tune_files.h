#pragma once

// The committed tunes and the generator that composes them.

#include <cstdint>
#include <filesystem>
#include <vector>

std::filesystem::path committed_tunes_dir();
std::filesystem::path tune_generator();
std::vector<std::uint8_t> read_bytes(const std::filesystem::path &path);
