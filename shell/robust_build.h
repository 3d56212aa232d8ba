#pragma once

// The robust build that "Pièces normalisées" shows while its "robuste"
// choice is on: the envelope dialog plots it in place of the exact build.

#include "engine/build_ranges.h"

#include <optional>

const std::optional<BuildValues> &robust_build();

// Tells the open views when the build changes, and only then.
void show_robust_build(const std::optional<BuildValues> &build);
