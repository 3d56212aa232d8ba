#pragma once

// What the lab sheet says first when its parts make too few good builds, and
// how the working leads from the exact values to a robust design's parts.

#include <string>

#include "documents/lab_sheet.h"

// The box at the sheet's top: how few real builds of these parts meet the
// cahier des charges, and the robust design to build instead (or why none
// could be made); nothing when at least half of them meet it.
std::string verdict_first(const LabSheet &lab);

// After the working: each exact value, the part bought for it and the margin
// its stage keeps. Without the design itself, the values and the parts only.
std::string robust_working(const DesignParts &parts, const RobustDesign *design);
