/*
 * Builds one Courier New font per dpi and keeps it in a static map for the program's run.
 */
#include "shell/fixed_pitch_font.h"

#include <cmath>
#include <map>

HFONT fixed_pitch_font(UINT dpi) {
  static std::map<UINT, HFONT> made;
  HFONT &font = made[dpi];
  if (!font) {
    // For example, 144 dpi gives a height of −18, where a negative height asks for that character
    // height.
    font = CreateFontW(-static_cast<int>(std::lround(12 * dpi / 96.0)), 0, 0, 0, FW_NORMAL, 0, 0, 0,
                       DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                       ANTIALIASED_QUALITY, FIXED_PITCH | FF_MODERN, L"Courier New");
  }
  return font;
}
