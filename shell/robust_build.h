#pragma once

// The robust design that "Pièces normalisées" keeps in the session while its
// "robuste" choice is on: the envelope dialog plots its build in place of the
// exact build.

#include "engine/robust_design.h"
#include "platform/win32_ui.h"

#include <optional>

// Keeps the design (or none) in the session, and tells the other open views
// when the build changes, and only then.
void keep_robust_design(HWND keeper, std::optional<RobustDesign> design);
