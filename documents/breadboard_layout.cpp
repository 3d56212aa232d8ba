#include "documents/breadboard_layout.h"

#include <cstdlib>
#include <string>

#include "documents/knob_pots.h"

namespace {

// A hole as the table writes it: "a30" for row a, column 30; "top+29",
// "top-29", "bot-30", "bot+24" for the rails by the column they face.
Hole hole(std::string_view text) {
  struct Prefix {
    std::string_view text;
    BoardRow row;
  };
  static constexpr Prefix kRails[] = {{"top+", BoardRow::plus_top},
                                      {"top-", BoardRow::minus_top},
                                      {"bot-", BoardRow::minus_bottom},
                                      {"bot+", BoardRow::plus_bottom}};
  for (const Prefix &rail : kRails) {
    if (text.substr(0, rail.text.size()) == rail.text) {
      return {rail.row, std::atoi(std::string(text.substr(rail.text.size())).c_str())};
    }
  }
  const int row = static_cast<int>(BoardRow::a) + (text[0] - 'a');
  return {static_cast<BoardRow>(row), std::atoi(std::string(text.substr(1)).c_str())};
}

std::vector<Hole> legs(std::initializer_list<std::string_view> texts) {
  std::vector<Hole> holes;
  for (const std::string_view text : texts) {
    holes.push_back(hole(text));
  }
  return holes;
}

BoardPlacement item(BoardItem kind, std::string_view name,
                    std::initializer_list<std::string_view> holes, FigurePoint label,
                    FigurePoint paper_label = {0, 0}) {
  return {kind, name, legs(holes), label, paper_label};
}

BoardPlacement part(std::string_view name, std::initializer_list<std::string_view> holes,
                    FigurePoint label, FigurePoint paper_label = {0, 0}) {
  return item(BoardItem::part, name, holes, label, paper_label);
}

constexpr Colour kRed{200, 30, 30};
constexpr Colour kBlack{30, 30, 30};
constexpr Colour kGreen{20, 140, 60};  // the envelope
constexpr Colour kYellow{230, 190, 0}; // the 555's discharge
constexpr Colour kOrange{240, 120, 0}; // the gate and the trigger
constexpr Colour kBlue{30, 90, 200};   // a potentiometer's wiper tied to its leg 3

BoardWire wire(std::string_view from, std::string_view to, Colour colour) {
  return {hole(from), hole(to), colour};
}

} // namespace

bool is_rail(BoardRow row) {
  return row == BoardRow::plus_top || row == BoardRow::minus_top || row == BoardRow::minus_bottom ||
         row == BoardRow::plus_bottom;
}

bool is_hole(Hole hole) {
  if (!is_rail(hole.row)) {
    return hole.column >= 1 && hole.column <= kBoardColumns;
  }
  constexpr int kFirst = 3, kLast = 61, kGroup = 6; // five holes, then a gap
  return hole.column >= kFirst && hole.column <= kLast && (hole.column - kFirst) % kGroup != 5;
}

// The 555 in the middle, its notch to the left. Above the channel, its
// pins 8 to 5: the decay chain and the sustain potentiometer to the left,
// fed from THR and DIS by two wires over the Vcc strip; the attack
// potentiometer to the right. Below, its pins 1 to 4: the trigger's edge
// detector to the left, fed from RESET by a wire; the attack's diode and
// the release path to the right, R7 and R9 across the channel. The supply
// comes in at the left end, where both pairs of rails are joined.
const BreadboardPlan &breadboard_layout() {
  static const BreadboardPlan layout = {
      {
          item(BoardItem::timer, "555", {"f30", "f31", "f32", "f33", "e33", "e32", "e31", "e30"},
               {0, 0}),
          part("V1", {"top+3", "top-3"}, {0, 0}),
          part("C4", {"top+29", "top-29"}, {-1.2, -0.6}, {0, -2.1}),
          part("C3", {"a33", "top-34"}, {1.6, 0.2}, {1.3, -0.25}),
          part("C1", {"a32", "top-31"}, {-2.6, 0.9}, {-2.38, -0.42}),
          item(BoardItem::probe, "sonde", {"b32", "top-35"}, {0, 0}),
          // Decay and sustain, above the channel to the left.
          part("R1", {"a28", "a26", "a24"}, {0.9, -1.9}, {1.0, -1.1}),
          item(BoardItem::parallel, "R1", {"e28", "e24"}, {0, 1.0}, {0, 1.88}),
          part("R2", {"d24", "d20"}, {0, -0.7}, {-2.7, 0.38}),
          part("D2", {"e20", "e16"}, {0, 1.0}, {0, 1.88}),
          part("R3", {"a14", "a16", "a18"}, {0.9, -1.9}, {1.0, -1.1}),
          part("R5", {"c10", "c14"}, {0, -0.7}, {0, 1.38}),
          // The trigger, below the channel to the left.
          part("Q1", {"i26", "i27", "i28"}, {-1.8, 0.3}, {2.5, 0.38}),
          part("R11", {"f24", "f28"}, {0, -0.6}, {-3.4, 0.38}),
          part("D4", {"bot-27", "j27"}, {1.0, 0.3}, {1.6, 0.38}),
          part("R12", {"h23", "h27"}, {0, -0.3}, {-3.1, 0.38}),
          part("R10", {"j23", "bot-23"}, {-1.6, 0.3}, {-3.1, -0.55}),
          part("C2", {"i21", "i23"}, {-2.2, 0.3}, {-2.1, 0.38}),
          part("V2", {"j21", "bot-21"}, {0, 0}),
          // The attack: OUT, D1, R7 across the channel, R6 above.
          part("D1", {"h32", "h36"}, {0, 1.0}, {0.6, -0.62}),
          part("R7", {"f36", "e36"}, {-1.6, 0.3}, {-1.4, 0.38}),
          part("R6", {"a36", "a38", "a40"}, {0.9, -1.9}, {1.0, -1.1}),
          item(BoardItem::parallel, "R6", {"d36", "d40"}, {0, -0.6}, {0, 1.38}),
          // The release: R9 across the channel, R8 and D3 below, back to RESET.
          part("R9", {"e40", "f40"}, {1.6, 0.3}, {1.4, 0.38}),
          part("R8", {"j40", "j42", "j44"}, {0.9, 1.9}, {1.0, 1.86}),
          item(BoardItem::parallel, "R8", {"h40", "h44"}, {3.4, 0.3}, {3.9, 0.38}),
          part("D3", {"g42", "g38"}, {-3.4, 0.3}, {-2.8, 0.38}),
      },
      {
          // The rails joined, Vcc and ground, at the supply's end.
          wire("top+4", "bot+4", kRed),
          wire("top-5", "bot-5", kBlack),
          wire("a30", "top+30", kRed),
          wire("a10", "top+10", kRed),
          wire("j24", "bot+24", kRed),
          wire("j30", "bot-30", kBlack),
          wire("j26", "bot-25", kBlack),
          wire("d32", "d28", kGreen),
          wire("c32", "c38", kGreen),
          wire("b31", "b18", kYellow),
          wire("h31", "h28", kOrange),
          wire("g33", "g21", kOrange),
          wire("i38", "i33", kOrange),
          wire("c26", "c24", kBlue),
          wire("b38", "b40", kBlue),
          wire("i42", "i44", kBlue),
      },
  };
  return layout;
}

BreadboardPlan breadboard_plan(const DesignParts &parts) {
  BreadboardPlan plan = breadboard_layout();
  std::erase_if(plan.placements, [&parts](const BoardPlacement &placed) {
    return placed.item == BoardItem::parallel && !parallel_of(placed.name, parts);
  });
  return plan;
}
