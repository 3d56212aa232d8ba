#pragma once

// The breadboard plan as a figure, to scale (one hole pitch, 2,54 mm, is
// kBoardPitch pixels): the board, its rails and holes, every part in its
// real colours (a resistor's bands, a diode's ring, the 555's notch) with
// its legs in their holes, the wires, the supply, the gate input and the
// scope's probe, each labelled. What "adsr555-calc breadboard" saves and the
// "Plan de câblage" window shows.

#include "documents/figure.h"
#include "engine/design_parts.h"

inline constexpr double kBoardPitch = 20;

// What the plan says above the board, or under it on a page.
inline constexpr const char *kBreadboardWarning =
    "Plaque de 830 points, vue de dessus. Q1 est un 2N3904 méplat face à toi (E B C) : un BC547 "
    "se branche à l'envers (C B E) !";

// The plan's lettering, in pixels: for a window, or for a page, where the
// plan is printed a page wide and its words must still be read.
struct BreadboardLettering {
  double name;  // a part's name: "R5"
  double value; // its value, under the name
  double marks; // the board's rows and columns, a part's pins
  double bench; // the leads from the bench; their second line a size down
  bool paper;   // for a page: no title (its caption says it), the names alone (its parts
                // list has the values), where the layout puts them on paper
};
inline constexpr BreadboardLettering kBoardScreenLettering{10, 9, 8, 10, false};
inline constexpr BreadboardLettering kBoardPrintLettering{21, 0, 15, 15, true};

Figure breadboard_figure(const DesignParts &parts,
                         const BreadboardLettering &lettering = kBoardScreenLettering);
