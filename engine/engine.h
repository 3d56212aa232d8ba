#pragma once

// The calculation engine as the dialogs and the command-line calculator use it.

#include "engine/design_sheet.h"
#include "engine/display_round.h"
#include "engine/extended.h"
#include "engine/form.h"
#include "engine/generate_values.h"
#include "engine/parallel_resistors.h"
#include "engine/parse_value.h"
#include "engine/read_design_sheet.h"
#include "engine/verify_values.h"
