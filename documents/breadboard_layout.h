#pragma once

// Where each part of the circuit (circuit.h) goes on a standard 830-point
// breadboard, as a student plugs it in: the 555 across the centre channel,
// every other part with its legs in holes, the wires that join the strips.
// The placement is data; the drawing (breadboard_figure.h) and the check that
// the board is the circuit and nothing else (tests/documents/breadboard_test.cpp)
// both read it.
//
// The board: 63 columns; in each column, rows a to e are one strip of five
// holes joined underneath, rows f to j another, with the centre channel
// between e and f. Along each long edge two rails run the whole length, in
// groups of five holes: the outer one Vcc (+), the inner one ground (-).

#include <string_view>
#include <vector>

#include "documents/figure.h"
#include "engine/design_parts.h"

enum class BoardRow {
  plus_top,
  minus_top,
  a,
  b,
  c,
  d,
  e,
  f,
  g,
  h,
  i,
  j,
  minus_bottom,
  plus_bottom,
};

inline constexpr int kBoardColumns = 63;

struct Hole {
  BoardRow row;
  int column; // 1 to kBoardColumns; a rail's hole is counted by the column it faces
};

bool is_rail(BoardRow row);

// Whether the board has that hole: every row and column of the strips, and
// on a rail the groups of five that run from column 3 to 61, a gap every six.
bool is_hole(Hole hole);

// What sits on the board.
enum class BoardItem {
  timer,    // the 555: its pins 1 to 8
  part,     // a part of circuit_parts(), named as there
  parallel, // the resistor beside a potentiometer, named by the potentiometer
  probe,    // the scope's probe: its tip, then its ground clip
};

// The legs of each item, in its own order:
// - a two-leg part: its `from`, then its `to` node (a diode's anode, then its
//   cathode; the supply's and the gate input's + lead, then their - lead);
// - the transistor: emitter, base, collector, as a 2N3904 lays them out;
// - a potentiometer: its legs 1, 2 (the wiper) and 3. R1, R6 and R8 are
//   variable resistors: leg 1 on their `from`, the wiper and leg 3 on their
//   `to` (leg 3 tied to the wiper, so that a wiper lifting off its track leaves
//   the whole track rather than an open circuit). The sustain potentiometer
//   is named R3 and is R3+R4: leg 1 on R3's `from`, the wiper on R3's `to`
//   (R4's `from`), leg 3 on R4's `to`.
struct BoardPlacement {
  BoardItem item;
  std::string_view name;
  std::vector<Hole> legs;
  FigurePoint label; // where its name is written, in holes from the middle of its legs
  // The same on a page, where the names are printed larger and alone: where
  // its name's baseline is centred, clear of the parts, wires and marks
  // round it.
  FigurePoint paper_label;
};

struct BoardWire {
  Hole from, to;
  Colour colour; // red to Vcc, black to ground, the others by what they carry
};

struct BreadboardPlan {
  std::vector<BoardPlacement> placements;
  std::vector<BoardWire> wires;
};

// The placement of every item, the parallel resistors included.
const BreadboardPlan &breadboard_layout();

// What a build puts on the board: the layout without the parallel resistors
// it does not buy.
BreadboardPlan breadboard_plan(const DesignParts &parts);
