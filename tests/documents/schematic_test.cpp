// The schematic is the circuit the netlist simulates: every part of the
// description is drawn once, and each of its terminals (and each pin of the
// 555) touches the wires of its own node and of no other.

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <string>

#include "engine/circuit.h"
#include "documents/schematic_layout.h"

namespace {

bool on_segment(FigurePoint p, FigurePoint a, FigurePoint b) {
  const double cross = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
  return std::abs(cross) < 1e-9 && std::min(a.x, b.x) <= p.x && p.x <= std::max(a.x, b.x) &&
         std::min(a.y, b.y) <= p.y && p.y <= std::max(a.y, b.y);
}

bool same(FigurePoint a, FigurePoint b) { return a.x == b.x && a.y == b.y; }

// The nodes whose drawing touches a point: wires, marks, pins, terminals.
std::set<std::string> nodes_at(FigurePoint p, const std::string &skip_part = "") {
  const SchematicLayout &layout = schematic_layout();
  std::set<std::string> nodes;
  for (const LayoutWire &wire : layout.wires) {
    for (std::size_t i = 1; i < wire.points.size(); ++i) {
      if (on_segment(p, wire.points[i - 1], wire.points[i])) {
        nodes.insert(std::string(wire.node));
      }
    }
  }
  for (const NodeMark &mark : layout.marks) {
    if (same(p, mark.at)) {
      nodes.insert(std::string(mark.node));
    }
  }
  for (std::size_t i = 0; i < kTimerPins.size(); ++i) {
    if (same(p, layout.pins[i])) {
      nodes.insert(std::string(kTimerPins[i].node));
    }
  }
  for (const PlacedPart &placed : layout.parts) {
    if (placed.name == skip_part) {
      continue;
    }
    for (const CircuitPart &part : circuit_parts()) {
      if (part.name == placed.name) {
        if (same(p, placed.from)) {
          nodes.insert(std::string(part.from));
        }
        if (same(p, placed.to)) {
          nodes.insert(std::string(part.to));
        }
      }
    }
  }
  return nodes;
}

TEST(Schematic, EveryPartIsDrawnOnceOnItsOwnNodes) {
  const SchematicLayout &layout = schematic_layout();
  std::map<std::string, int> drawn;
  for (const PlacedPart &placed : layout.parts) {
    ++drawn[std::string(placed.name)];
  }
  for (const CircuitPart &part : circuit_parts()) {
    ASSERT_EQ(drawn[std::string(part.name)], 1) << part.name;
    for (const PlacedPart &placed : layout.parts) {
      if (placed.name != part.name) {
        continue;
      }
      const std::string name(part.name);
      for (const auto &[at, node] :
           {std::pair{placed.from, part.from}, std::pair{placed.to, part.to}}) {
        EXPECT_EQ(nodes_at(at, name), std::set<std::string>{std::string(node)})
            << name << " at " << at.x << "," << at.y;
      }
      if (part.kind == PartKind::transistor) {
        EXPECT_EQ(nodes_at(placed.control, name), std::set<std::string>{std::string(part.control)})
            << name << "'s base";
      }
    }
  }
  EXPECT_EQ(drawn.size(), circuit_parts().size());
}

TEST(Schematic, EveryPinOfThe555MeetsItsNode) {
  const SchematicLayout &layout = schematic_layout();
  ASSERT_EQ(layout.pins.size(), kTimerPins.size());
  for (std::size_t i = 0; i < kTimerPins.size(); ++i) {
    const std::set<std::string> nodes = nodes_at(layout.pins[i]);
    EXPECT_EQ(nodes, std::set<std::string>{std::string(kTimerPins[i].node)})
        << "pin " << kTimerPins[i].number;
    // On the box's edge.
    const FigurePoint p = layout.pins[i], c = layout.timer_corner, s = layout.timer_size;
    EXPECT_TRUE(p.x == c.x || p.x == c.x + s.x || p.y == c.y || p.y == c.y + s.y);
  }
}

// A wire ends where something meets it: a terminal, a pin, a mark or another
// wire of its node; nothing is left hanging.
TEST(Schematic, NoWireEndHangsFree) {
  const SchematicLayout &layout = schematic_layout();
  for (const LayoutWire &wire : layout.wires) {
    for (const FigurePoint end : {wire.points.front(), wire.points.back()}) {
      int touches = 0;
      for (const LayoutWire &other : layout.wires) {
        for (std::size_t i = 1; i < other.points.size(); ++i) {
          touches += &other != &wire && on_segment(end, other.points[i - 1], other.points[i]);
        }
      }
      const std::set<std::string> nodes = nodes_at(end);
      EXPECT_EQ(nodes, std::set<std::string>{std::string(wire.node)}) << wire.node;
      // Beyond its own wire, the end meets a part, a pin, a mark or a wire.
      bool meets = touches > 0;
      for (const NodeMark &mark : layout.marks) {
        meets |= same(end, mark.at);
      }
      for (const FigurePoint pin : layout.pins) {
        meets |= same(end, pin);
      }
      for (const PlacedPart &placed : layout.parts) {
        meets |= same(end, placed.from) || same(end, placed.to) || same(end, placed.control);
      }
      EXPECT_TRUE(meets) << wire.node << " ends at " << end.x << "," << end.y;
    }
  }
}

} // namespace
