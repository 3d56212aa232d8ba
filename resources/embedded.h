#pragma once

// The program's compiled resource file (.res), embedded at build time.

#include <cstdint>
#include <span>

std::span<const std::uint8_t> embedded_resource_file();
