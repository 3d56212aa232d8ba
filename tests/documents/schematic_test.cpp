// The schematic is the circuit the netlist simulates: every part of the
// description is drawn once, and each of its terminals (and each pin of the
// 555) touches the wires of its own node and of no other.

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "documents/schematic_figure.h"
#include "documents/schematic_layout.h"
#include "engine/circuit.h"
#include "tests/engine/worked_example_parts.h"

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

const CircuitPart &circuit_part(std::string_view name) {
  for (const CircuitPart &part : circuit_parts()) {
    if (part.name == name) {
      return part;
    }
  }
  throw std::out_of_range(std::string(name));
}

const PlacedPart &placed(std::string_view name) {
  for (const PlacedPart &part : schematic_layout().parts) {
    if (part.name == name) {
      return part;
    }
  }
  throw std::out_of_range(std::string(name));
}

// What the figure shows of a build, as the texts it writes.
std::multiset<std::string> texts_of(const DesignParts &parts) {
  std::multiset<std::string> texts;
  for (const FigureText &text : schematic_figure(parts).texts) {
    texts.insert(text.text);
  }
  return texts;
}

// The wires, terminals and dots drawn when the parallel resistors of
// `present` (knob names) are.
struct Drawn {
  std::vector<LayoutWire> wires;
  std::vector<FigurePoint> ends; // every terminal, pin and ground: one wire each
  std::vector<FigurePoint> dots;
};

Drawn drawn_with(const std::set<std::string> &present) {
  const SchematicLayout &layout = schematic_layout();
  Drawn drawn{layout.wires, {}, layout.junctions};
  for (const PlacedPart &part : layout.parts) {
    // The sustain potentiometer's wiper is one terminal, R3's `to` and R4's `from`.
    if (part.name != "R4") {
      drawn.ends.push_back(part.from);
    }
    drawn.ends.push_back(part.to);
    if (circuit_part(part.name).kind == PartKind::transistor) {
      drawn.ends.push_back(part.control);
    }
  }
  drawn.ends.insert(drawn.ends.end(), layout.pins.begin(), layout.pins.end());
  for (const NodeMark &mark : layout.marks) {
    if (mark.node == "0") {
      drawn.ends.push_back(mark.at);
    }
  }
  for (const PlacedParallel &parallel : layout.parallels) {
    if (present.count(std::string(parallel.knob))) {
      drawn.wires.insert(drawn.wires.end(), parallel.legs.begin(), parallel.legs.end());
      drawn.ends.push_back(parallel.from);
      drawn.ends.push_back(parallel.to);
      drawn.dots.insert(drawn.dots.end(), parallel.junctions.begin(), parallel.junctions.end());
    }
  }
  return drawn;
}

// How many wires leave a point: a wire through it counts two, a wire's end
// or a terminal one.
int wires_meeting(const Drawn &drawn, FigurePoint p) {
  int count = 0;
  for (const FigurePoint end : drawn.ends) {
    count += same(end, p);
  }
  for (const LayoutWire &wire : drawn.wires) {
    for (std::size_t i = 1; i < wire.points.size(); ++i) {
      const FigurePoint a = wire.points[i - 1], b = wire.points[i];
      if (on_segment(p, a, b)) {
        count += same(p, a) || same(p, b) ? 1 : 2;
      }
    }
    // A bend is counted once by each of its two segments: two wires, no junction.
  }
  return count;
}

std::set<std::pair<double, double>> as_set(const std::vector<FigurePoint> &points) {
  std::set<std::pair<double, double>> set;
  for (const FigurePoint p : points) {
    set.insert({p.x, p.y});
  }
  return set;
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

// A dot wherever three wires or more meet, and nowhere else, with every
// parallel resistor drawn and with none: counted from the wires themselves.
TEST(Schematic, ADotMarksEveryJunctionAndOnlyThem) {
  for (const std::set<std::string> &present :
       {std::set<std::string>{"R1", "R6", "R8"}, std::set<std::string>{}}) {
    const Drawn drawn = drawn_with(present);
    std::vector<FigurePoint> candidates = drawn.ends;
    for (const LayoutWire &wire : drawn.wires) {
      candidates.insert(candidates.end(), wire.points.begin(), wire.points.end());
    }
    std::vector<FigurePoint> junctions;
    for (const FigurePoint p : candidates) {
      if (wires_meeting(drawn, p) >= 3) {
        junctions.push_back(p);
      }
    }
    EXPECT_EQ(as_set(drawn.dots), as_set(junctions)) << present.size() << " parallel resistors";
  }
}

// R3+R4 is one potentiometer: a track with a wiper beside it, joined to D2,
// its name and rating on the track and the R4 marks at the wiper; no resistor
// "R4" of its own for a student to solder apart.
TEST(Schematic, TheSustainPotentiometerIsOnePartWithItsWiperToD2) {
  const PlacedPart &upper = placed("R3"), &lower = placed("R4");
  EXPECT_TRUE(same(upper.to, lower.from));
  EXPECT_FALSE(on_segment(upper.to, upper.from, lower.to)) << "the wiper lies on the track";
  EXPECT_TRUE(same(placed("D2").to, upper.to));
  EXPECT_EQ(circuit_part("R3").to, circuit_part("D2").to);
  const std::multiset<std::string> texts = texts_of(parts_of(generated_worked_example()));
  EXPECT_EQ(texts.count("R3+R4"), 1u);
  EXPECT_EQ(texts.count("R4"), 0u);
  EXPECT_EQ(texts.count("R4 Min 3,52 kΩ"), 1u);
  EXPECT_EQ(texts.count("R4 Max 4,99 kΩ"), 1u);
}

// Each potentiometer's parallel resistor is drawn on the knob's two nodes
// with the value to buy, and left out beside a bare potentiometer.
TEST(Schematic, AParallelResistorIsDrawnBesideItsPotentiometerWhenBought) {
  const SchematicLayout &layout = schematic_layout();
  const Drawn drawn = drawn_with({"R1", "R6", "R8"});
  ASSERT_EQ(layout.parallels.size(), 3u);
  for (const PlacedParallel &parallel : layout.parallels) {
    const CircuitPart &knob = circuit_part(parallel.knob);
    EXPECT_EQ(knob.kind, PartKind::knob);
    for (const auto &[at, node] : {std::pair{parallel.from, knob.from}, {parallel.to, knob.to}}) {
      std::set<std::string> nodes;
      for (const LayoutWire &wire : drawn.wires) {
        for (std::size_t i = 1; i < wire.points.size(); ++i) {
          if (on_segment(at, wire.points[i - 1], wire.points[i])) {
            nodes.insert(std::string(wire.node));
          }
        }
      }
      EXPECT_EQ(nodes, std::set<std::string>{std::string(node)}) << parallel.knob;
    }
  }
  // The worked example in E24: R1 10k ∥ 15k, R6 50k ∥ 150k, R8 10k ∥ 16k.
  DesignParts parts = parts_of(generated_worked_example());
  std::multiset<std::string> texts = texts_of(parts);
  for (const char *text :
       {"R1 ∥", "15 kΩ", "R6 ∥", "150 kΩ", "R8 ∥", "16 kΩ", "50 kΩ", "0 Ω – 37,5 kΩ"}) {
    EXPECT_EQ(texts.count(text), 1u) << text;
  }
  parts.pots[2].chosen = INFINITY; // R8 bare, as a robust design may leave it
  texts = texts_of(parts);
  EXPECT_EQ(texts.count("R8 ∥"), 0u);
  EXPECT_EQ(texts.count("16 kΩ"), 0u);
  EXPECT_EQ(texts.count("R6 ∥"), 1u);
}

// The supply is decoupled at the 555, and Q1's base is fed through a
// resistor and clamped by a diode from ground: the circuit's table says so,
// and the drawing draws what the table holds.
TEST(Schematic, TheSupplyIsDecoupledAndQOnesBaseIsProtected) {
  bool decoupled = false;
  for (const CircuitPart &part : circuit_parts()) {
    decoupled |= part.kind == PartKind::capacitor && part.from == "vcc" && part.to == "0" &&
                 part.fixed == 100e-9;
  }
  EXPECT_TRUE(decoupled);
  const std::string_view base = circuit_part("Q1").control;
  EXPECT_NE(base, circuit_part("C2").to) << "the base straight on C2";
  int series = 0, clamps = 0;
  for (const CircuitPart &part : circuit_parts()) {
    series += part.kind == PartKind::resistor && part.to == base && part.from == "edge";
    clamps += part.kind == PartKind::diode && part.from == "0" && part.to == base;
  }
  EXPECT_EQ(series, 1);
  EXPECT_EQ(clamps, 1);
  const std::multiset<std::string> texts = texts_of(parts_of(generated_worked_example()));
  for (const char *text : {"C4", "100 nF", "R12", "1 kΩ", "D4"}) {
    EXPECT_GE(texts.count(text), 1u) << text;
  }
}

// Printed across an A4 page, the schematic's letters are large, and no two
// labels may then run into each other.
TEST(Schematic, PrintedLabelsAreLargeAndApart) {
  const EngineState state = generated_worked_example();
  for (const Series series : {Series::e24, Series::e96}) {
    const Figure figure = schematic_figure(parts_of(state, series), kPrintLettering);
    for (std::size_t i = 0; i < figure.texts.size(); ++i) {
      const FigureText &a = figure.texts[i];
      EXPECT_GE(a.size, kPrintLettering.small) << a.text;
      const LabelBox box = label_box(a);
      for (std::size_t j = i + 1; j < figure.texts.size(); ++j) {
        const LabelBox other = label_box(figure.texts[j]);
        const bool apart = box.right <= other.left || other.right <= box.left ||
                           box.bottom <= other.top || other.bottom <= box.top;
        EXPECT_TRUE(apart) << a.text << " runs into " << figure.texts[j].text;
      }
    }
  }
}

} // namespace
