#pragma once

// Dialog units to pixels, the way the system computes them: from the dialog
// font's average character width and its character height (the "base units"),
// x = MulDiv(x, base_x, 4) and y = MulDiv(y, base_y, 8).

#include <QFont>
#include <QRect>
#include <QString>

struct DialogFont {
  QFont font;
  int base_x = 0; // average width of the 52 Latin letters, rounded
  int base_y = 0; // character height: ascent + descent of the font's Windows metrics
  int ascent = 0; // baseline of a line of text below its top
};

// The font a template names (face, size in points, weight, italic), made at
// the screen's resolution with the system's rounding of the pixel size.
DialogFont make_dialog_font(const QString &face, int point_size, int weight, bool italic);

// The screen's logical resolution in dots per inch (96 when it has none).
int screen_dpi();

// a × b ÷ c, rounded half away from zero, as the system's MulDiv.
int mul_div(int a, int b, int c);

QRect dialog_units_to_pixels(int x, int y, int cx, int cy, const DialogFont &font);
