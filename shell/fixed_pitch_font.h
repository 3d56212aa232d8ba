#pragma once

// The fixed-pitch face of the tool windows' tables in text (the parts'
// verdicts, a measurement's stages), so that their columns line up: 12
// pixels at 96 dpi, as many more as the window's scale gives the dialogs'
// own text. Made once for each scale, kept for the program's run.

#include "platform/win32_ui.h"

HFONT fixed_pitch_font(UINT dpi);
