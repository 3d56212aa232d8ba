#pragma once

// Where each part of the circuit (circuit.h) sits on the schematic, on a
// 20-pixel grid, and the wires that join them, each named by its node. The
// drawing is checked against the description: every terminal lies on a wire
// of its own node (tests/engine/schematic_test.cpp).

#include <string_view>
#include <vector>

#include "documents/figure.h"

struct PlacedPart {
  std::string_view name; // as in circuit_parts()
  FigurePoint from, to;  // its terminals: the part's `from` and `to` nodes
  FigurePoint control{}; // a transistor's base
};

struct LayoutWire {
  std::string_view node;
  std::vector<FigurePoint> points;
};

// A node drawn by its name instead of a wire ("GATE"), or a ground.
struct NodeMark {
  std::string_view node;
  FigurePoint at;
};

struct SchematicLayout {
  double width, height;
  FigurePoint timer_corner; // top left of the 555's box
  FigurePoint timer_size;
  std::vector<FigurePoint> pins; // in kTimerPins' order
  std::vector<PlacedPart> parts;
  std::vector<LayoutWire> wires;
  std::vector<NodeMark> marks; // grounds and named nodes
  std::vector<FigurePoint> junctions;
};

const SchematicLayout &schematic_layout();
