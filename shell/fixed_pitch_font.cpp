#include "shell/fixed_pitch_font.h"

#include "shell/figure_drawing.h"

#include <cmath>

HFONT fixed_pitch_font() {
  static const HFONT font = [] {
    const HDC screen = CreateCompatibleDC(nullptr);
    const double scale = screen_scale(screen);
    DeleteDC(screen);
    return CreateFontW(-static_cast<int>(std::lround(12 * scale)), 0, 0, 0, FW_NORMAL, 0, 0, 0,
                       DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                       ANTIALIASED_QUALITY, FIXED_PITCH | FF_MODERN, L"Courier New");
  }();
  return font;
}
