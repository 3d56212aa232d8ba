#pragma once

#include "engine/design_sheet.h"
#include "engine/form.h"

// Modes of a reading: generating treats an empty output field as 0;
// verifying, or any mode other than generation, requires all eight resistors.
enum class ReadingMode { generation = 0, verification = 1 };

// Reads the main dialog's 21 fields into the sheet, reports each missing value
// as it comes, then checks that the cahier des charges can be used. Returns 0 when
// nothing was wrong (and nothing was shown), 1 after the summary message.
int read_design_sheet(EngineState &state, Form &dialog, ReadingMode mode);
