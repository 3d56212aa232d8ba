#pragma once

// The circuit's schematic as a figure, with each part's name and its value
// in a build: what the dialog draws and "adsr555-calc schematic" saves. The
// parts are what a student buys: each potentiometer with the resistor
// soldered beside it, when it has one.

#include "documents/figure.h"
#include "engine/design_parts.h"

Figure schematic_figure(const DesignParts &parts);

// The box a label's text takes on the figure, for checks that no two labels
// overlap: its width is estimated from the number of characters.
struct LabelBox {
  double left, top, right, bottom;
};
LabelBox label_box(const FigureText &text);
