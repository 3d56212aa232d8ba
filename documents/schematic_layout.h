#pragma once

// Where each part of the circuit (circuit.h) sits on the schematic, on a
// 20-pixel grid, and the wires that join them, each named by its node. The
// drawing is checked against the description: every terminal lies on a wire
// of its own node (tests/documents/schematic_test.cpp).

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

// The resistor beside a potentiometer (R1, R6, R8), drawn only when the
// build has one: its own terminals on the knob's two nodes, the legs that
// join them to the knob's, and the junctions those legs make.
struct PlacedParallel {
  std::string_view knob; // the potentiometer's name in circuit_parts()
  FigurePoint from, to;  // on the knob's `from` and `to` nodes
  std::vector<LayoutWire> legs;
  std::vector<FigurePoint> junctions;
};

// The sustain potentiometer R3+R4 is drawn as one part: R3's `from` and R4's
// `to` are its track's ends, and R3's `to`, which is R4's `from`, its wiper.
struct SchematicLayout {
  double width, height;
  FigurePoint timer_corner; // top left of the 555's box
  FigurePoint timer_size;
  std::vector<FigurePoint> pins; // in kTimerPins' order
  std::vector<PlacedPart> parts;
  std::vector<LayoutWire> wires;
  std::vector<NodeMark> marks;        // grounds and named nodes
  std::vector<FigurePoint> junctions; // where three wires or more meet
  std::vector<PlacedParallel> parallels;
};

const SchematicLayout &schematic_layout();
