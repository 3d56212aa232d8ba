#pragma once

// Where a scope's cursors go to read each stage of the envelope, drawn on
// the design's own curve (its potentiometers at full travel, where the spans
// are widest): the gate under it, the cursor pairs dashed, and the four
// spans the student measures marked and named, as the stages' definitions
// read them (engine/stage_definitions.h).

#include "documents/figure.h"
#include "engine/envelope.h"

Figure cursor_figure(const Envelope &envelope, double width, double height);

// What the drawing shows, in words, for a screen reader.
inline constexpr const char *kCursorFigureTitle =
    "Où placer les curseurs : attack, du front montant du gate au sommet ; decay, du sommet à "
    "mi-chemin du niveau de fin de note ; sustain, ce niveau ; release, de la retombée du gate "
    "à la moitié du niveau d'alors";
