#pragma once

// The circuit's schematic as a figure, with each part's name and its value
// in a build: what the dialog draws and "adsr555-calc schematic" saves. The
// parts are what a student buys: each potentiometer with the resistor
// soldered beside it, when it has one.

#include "documents/figure.h"
#include "engine/design_parts.h"

// The sizes of the figure's letters, in its pixels. The screen's fit a
// window; the lab sheet's are larger, so that printed across an A4 page the
// smallest label still stands 2,5 mm high.
struct SchematicLettering {
  double text;    // names and values
  double small;   // pins, marks, a knob's travel
  double heading; // the title and the 555
  // A potentiometer's parallel resistor labelled on its far side, leaving
  // the space between the two to the potentiometer's value and travel.
  bool parallel_outside;
};
inline constexpr SchematicLettering kScreenLettering{12, 10, 16, false};
inline constexpr SchematicLettering kPrintLettering{18, 18, 20, true};

Figure schematic_figure(const DesignParts &parts,
                        const SchematicLettering &lettering = kScreenLettering);

// The box a label's text takes on the figure, for checks that no two labels
// overlap: its width is estimated from the number of characters.
struct LabelBox {
  double left, top, right, bottom;
};
LabelBox label_box(const FigureText &text);
