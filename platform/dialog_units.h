#pragma once

// Dialog units to pixels, the way the system computes them: from the dialog
// font's average character width and its character height (the "base units"),
// x = MulDiv(x, base_x, 4) and y = MulDiv(y, base_y, 8).

#include <QFont>
#include <QRect>
#include <QSize>
#include <QString>

class QScreen;

// Base units and ascent are in device pixels; `scale` is the number of device
// pixels to one of Qt's logical pixels (1 at 96 dots per inch).
struct DialogFont {
  QFont font;
  int base_x = 0; // average width of the 52 Latin letters, rounded
  int base_y = 0; // character height: ascent + descent of the font's Windows metrics
  int ascent = 0; // baseline of a line of text below its top
  qreal scale = 1.0;
};

// The font a template names (face, size in points, weight, italic), made at
// the screen's resolution with the system's rounding of the pixel size.
DialogFont make_dialog_font(const QString &face, int point_size, int weight, bool italic);

// The screen's resolution in device pixels per inch (96 when it has none),
// and how many device pixels make one of Qt's logical pixels.
int screen_dpi();
// The dots per inch the program draws at on that screen: 96 at the primary
// screen's logical resolution (whose scale the dialogs are made at), as many
// more as that screen's logical resolution is larger; Qt applies the device
// pixel ratio itself.
int program_dpi(const QScreen *screen);
qreal screen_scale();
int to_logical(int device_pixels, qreal scale);
// A size in pixels at 96 dots per inch, at the screen's resolution and in
// logical pixels: pictures and icons grow with the dialog.
QSize at_screen_resolution(const QSize &size);

// A font's line as the system lays out a static control's text in it: its
// ascent and its character height (ascent + descent, from its Windows
// metrics), in the pixels its size is given in.
struct TextMetrics {
  int ascent = 0;
  int height = 0;
};
TextMetrics text_metrics(const QFont &font);

// a × b ÷ c, rounded half away from zero, as the system's MulDiv.
int mul_div(int a, int b, int c);

// In device pixels, as the system computes them.
QRect dialog_units_to_device_pixels(int x, int y, int cx, int cy, const DialogFont &font);
// The same in Qt's logical pixels, for the widgets.
QRect dialog_units_to_pixels(int x, int y, int cx, int cy, const DialogFont &font);
