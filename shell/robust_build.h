#pragma once

// The robust design that "Pièces normalisées" keeps in the session while its
// "robuste" choice is on: the envelope dialog plots its build in place of the
// exact build.

#include "engine/build_ranges.h"
#include "engine/robust_design.h"

#include <optional>

std::optional<BuildValues> robust_build();

// Keeps the design (or none) in the session, and tells the open views when
// the build changes, and only then.
void keep_robust_design(std::optional<RobustDesign> design);
