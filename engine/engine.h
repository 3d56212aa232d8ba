#pragma once

// The calculation engine as the dialogs and the command-line calculator use it.

#include "design_sheet.h"
#include "display_round.h"
#include "extended.h"
#include "form.h"
#include "generate_values.h"
#include "parallel_resistors.h"
#include "parse_value.h"
#include "read_design_sheet.h"
#include "verify_values.h"
