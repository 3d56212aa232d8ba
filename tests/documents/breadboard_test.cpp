// The breadboard plan read back as a student's board is: each strip of five
// holes and each rail one node (the wires joining them), each part's legs
// the holes they sit in. It must be the circuit's netlist (circuit.h) and
// nothing else: no connection missing, no short, no leg off a hole, no hole
// holding two things.

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "documents/breadboard_layout.h"
#include "engine/circuit.h"
#include "tests/engine/random_sheets.h"
#include "tests/engine/worked_example_parts.h"

namespace {

const CircuitPart &circuit_part(std::string_view name) {
  for (const CircuitPart &part : circuit_parts()) {
    if (part.name == name) {
      return part;
    }
  }
  throw std::out_of_range(std::string(name));
}

// The nodes a placement's legs must sit on, from the circuit alone.
std::vector<std::string_view> expected_nodes(const BoardPlacement &placed) {
  switch (placed.item) {
  case BoardItem::timer: {
    std::vector<std::string_view> pins;
    for (const TimerPin &pin : kTimerPins) {
      pins.push_back(pin.node);
    }
    return pins;
  }
  case BoardItem::probe:
    return {kEnvelopeNode, "0"};
  case BoardItem::parallel:
    return {circuit_part(placed.name).from, circuit_part(placed.name).to};
  case BoardItem::part:
    break;
  }
  const CircuitPart &part = circuit_part(placed.name);
  if (part.kind == PartKind::transistor) {
    return {part.to, part.control, part.from}; // emitter, base, collector
  }
  if (part.knob == Knob::sustain_top) {
    return {part.from, part.to, circuit_part("R4").to};
  }
  if (part.kind == PartKind::knob) {
    return {part.from, part.to, part.to};
  }
  return {part.from, part.to};
}

// Every node of the board: a strip is its column and half, a rail its row;
// the wires join them.
class Board {
public:
  explicit Board(const std::vector<BoardWire> &wires) {
    for (const BoardWire &wire : wires) {
      join(group(wire.from), group(wire.to));
    }
  }
  int node(Hole hole) { return root(group(hole)); }

private:
  static int group(Hole hole) {
    if (is_rail(hole.row)) {
      return 1000 + static_cast<int>(hole.row);
    }
    const bool lower = hole.row >= BoardRow::f;
    return hole.column * 2 + (lower ? 1 : 0);
  }
  int root(int group) {
    auto found = parents_.find(group);
    if (found == parents_.end() || found->second == group) {
      return group;
    }
    return found->second = root(found->second);
  }
  void join(int a, int b) { parents_[root(a)] = root(b); }
  std::map<int, int> parents_;
};

std::string hole_text(Hole hole) {
  const int row = static_cast<int>(hole.row);
  if (is_rail(hole.row)) {
    return "rail " + std::to_string(row) + " col " + std::to_string(hole.column);
  }
  return std::string(1, char('a' + row - static_cast<int>(BoardRow::a))) +
         std::to_string(hole.column);
}

// What is wrong with the board as a netlist of the circuit; empty when
// nothing is.
std::vector<std::string> faults(const BreadboardPlan &plan) {
  std::vector<std::string> found;
  std::map<std::pair<int, int>, std::string> taken;
  const auto occupy = [&](Hole hole, const std::string &by) {
    if (!is_hole(hole)) {
      found.push_back(by + " off the holes at " + hole_text(hole));
    }
    auto [at, fresh] = taken.emplace(std::pair{static_cast<int>(hole.row), hole.column}, by);
    if (!fresh) {
      found.push_back(by + " and " + at->second + " in " + hole_text(hole));
    }
  };
  for (const BoardWire &wire : plan.wires) {
    occupy(wire.from, "a wire");
    occupy(wire.to, "a wire");
  }
  Board board(plan.wires);
  std::map<int, std::string_view> node_of_group;
  std::map<std::string_view, int> group_of_node;
  for (const BoardPlacement &placed : plan.placements) {
    const std::vector<std::string_view> nodes = expected_nodes(placed);
    const std::string name(placed.name);
    if (placed.legs.size() != nodes.size()) {
      found.push_back(name + " has " + std::to_string(placed.legs.size()) + " legs");
      continue;
    }
    for (std::size_t leg = 0; leg < nodes.size(); ++leg) {
      const Hole hole = placed.legs[leg];
      const std::string who = name + " leg " + std::to_string(leg + 1);
      occupy(hole, who);
      const int group = board.node(hole);
      const std::string_view node = nodes[leg];
      if (auto [at, fresh] = node_of_group.emplace(group, node); !fresh && at->second != node) {
        found.push_back(who + " shorts " + std::string(node) + " to " + std::string(at->second));
      }
      if (auto [at, fresh] = group_of_node.emplace(node, group); !fresh && at->second != group) {
        found.push_back(who + " leaves " + std::string(node) + " unconnected");
      }
    }
  }
  return found;
}

// The names on the board, each potentiometer's parallel resistor as "R6 ∥".
std::multiset<std::string> names_on(const BreadboardPlan &plan) {
  std::multiset<std::string> names;
  for (const BoardPlacement &placed : plan.placements) {
    names.insert(std::string(placed.name) + (placed.item == BoardItem::parallel ? " ∥" : ""));
  }
  return names;
}

// Every part of the circuit once (R4 within the sustain potentiometer R3),
// the 555, the probe, and the parallel resistors the build buys.
std::multiset<std::string> names_expected(const DesignParts &parts) {
  std::multiset<std::string> names{"555", "sonde"};
  for (const CircuitPart &part : circuit_parts()) {
    if (part.knob != Knob::sustain_bottom) {
      names.insert(std::string(part.name));
    }
  }
  for (std::size_t i = 0; i < parts.pots.size(); ++i) {
    if (parallel_to_buy(parts.pots[i])) {
      names.insert(std::string(kPotentiometers[i].label) + " ∥");
    }
  }
  return names;
}

void expect_board_is_circuit(const DesignParts &parts, const std::string &which) {
  const BreadboardPlan plan = breadboard_plan(parts);
  EXPECT_EQ(names_on(plan), names_expected(parts)) << which;
  const std::vector<std::string> found = faults(plan);
  EXPECT_TRUE(found.empty()) << which << ": " << ::testing::PrintToString(found);
}

TEST(Breadboard, TheWorkedExampleIsTheCircuit) {
  const DesignParts parts = parts_of(generated_worked_example());
  for (const PotPart &pot : parts.pots) {
    ASSERT_TRUE(parallel_to_buy(pot)) << pot.name; // every parallel resistor on the board
  }
  expect_board_is_circuit(parts, "worked example");
  DesignParts bare = parts;
  for (PotPart &pot : bare.pots) {
    pot.chosen = INFINITY; // as a robust design may leave them
  }
  expect_board_is_circuit(bare, "bare potentiometers");
}

constexpr SheetDraw kSoundSheet{
    .vcc = {5, 16},
    .vd = {0.3, 0.8},
    .r3r4 = {2e3, 5e4},
    .r5_share = {0.05, 1},
    .sustain_ceiling = [](double vcc) { return 0.6 * vcc; },
    .least_window = 0.5,
    .sustain_floor = 0.2,
    .attack = {0.01, 0.5},
    .decay = {0.05, 0.5},
    .release = {0.05, 0.5},
    .c = {1e-6, 2e-5},
    .attack_ratio = {1.5, 8},
    .decay_ratio = {1.5, 8},
    .release_ratio = {1.5, 8},
};

// Random designs in every series (a design the series cannot build is
// skipped): the plan follows the parts each build buys.
TEST(Breadboard, RandomDesignsInEverySeriesAreTheCircuit) {
  constexpr Series kSeries[] = {Series::e6,  Series::e12, Series::e24,
                                Series::e48, Series::e96, Series::e192};
  std::mt19937_64 random(830);
  std::map<Series, int> designs;
  for (int draw = 0; draw < 400; ++draw) {
    const std::optional<EngineState> state = random_sound_sheet(random, kSoundSheet);
    if (!state) {
      continue;
    }
    for (const Series series : kSeries) {
      const auto parts = design_parts(state->sheet, true, kTemplateRatings, series);
      if (const DesignParts *found = std::get_if<DesignParts>(&parts)) {
        expect_board_is_circuit(*found, "draw " + std::to_string(draw) + " in " +
                                            std::string(series_row(series).name));
        ++designs[series];
      }
    }
  }
  for (const Series series : kSeries) {
    EXPECT_GE(designs[series], 5) << series_row(series).name;
  }
}

// The reader catches the faults a plan could hold: a wire left out, a leg
// one strip over, two legs in one hole, a leg off the rail's holes.
TEST(Breadboard, TheReaderCatchesAMissingWireAShortAndAHoleTwice) {
  const BreadboardPlan layout = breadboard_layout();
  EXPECT_TRUE(faults(layout).empty()) << ::testing::PrintToString(faults(layout));
  struct Case {
    const char *fault;
    void (*spoil)(BreadboardPlan &plan);
  };
  const Case kCases[] = {
      {"a wire left out", [](BreadboardPlan &plan) { plan.wires.pop_back(); }},
      {"a leg one strip over",
       [](BreadboardPlan &plan) { plan.placements.back().legs.front().column += 1; }},
      {"two legs in one hole",
       [](BreadboardPlan &plan) {
         plan.placements.back().legs.front() = plan.placements.front().legs.front();
       }},
      {"a leg in a rail's gap",
       [](BreadboardPlan &plan) { plan.placements[1].legs.front().column = 8; }},
  };
  for (const Case &c : kCases) {
    BreadboardPlan plan = layout;
    c.spoil(plan);
    EXPECT_FALSE(faults(plan).empty()) << c.fault;
  }
}

// The 555 sits across the channel, pins 1 to 4 below it left to right and
// 8 to 5 above, as its package puts them.
TEST(Breadboard, TheTimerStraddlesTheChannel) {
  const BoardPlacement &timer = breadboard_layout().placements.front();
  ASSERT_EQ(timer.item, BoardItem::timer);
  ASSERT_EQ(timer.legs.size(), 8u);
  const int first = timer.legs[0].column;
  for (int pin = 0; pin < 4; ++pin) {
    EXPECT_EQ(timer.legs[pin].row, BoardRow::f) << pin + 1;
    EXPECT_EQ(timer.legs[pin].column, first + pin) << pin + 1;
    EXPECT_EQ(timer.legs[7 - pin].row, BoardRow::e) << 8 - pin;
    EXPECT_EQ(timer.legs[7 - pin].column, first + pin) << 8 - pin;
  }
}

} // namespace
