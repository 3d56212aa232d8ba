/*
 * Draws the design's wiring plan on a breadboard as a Figure. It draws the board's holes, rails
 * and lettering, then the wires and every item that breadboard_plan places. at() turns a column
 * and a row offset, in hole pitches, into pixels, and row_pitches gives each BoardRow its offset
 * from row a. A Drawing appends lines, filled areas, rectangles and texts to the figure, and
 * carries the lettering sizes that labels and pin marks use. Part kinds are sent to shape helpers
 * and then to label. On paper, labels get a backdrop and no value, and the title is left out.
 */
#include "documents/breadboard_figure.h"

#include <cmath>
#include <string>
#include <variant>

#include "documents/breadboard_layout.h"
#include "documents/colour_bands.h"
#include "documents/knob_pots.h"
#include "documents/shopping_list.h"
#include "engine/circuit.h"
#include "wording/engineering_text.h"

namespace {

constexpr double P = kBoardPitch;
constexpr double kLeft = 70, kTop = 170;
constexpr double kPi = 3.14159265358979323846;

constexpr Colour kBoard{246, 244, 236};
constexpr Colour kChannel{222, 218, 205};
constexpr Colour kHole{80, 80, 80};
constexpr Colour kRailPlus{210, 40, 40};
constexpr Colour kRailMinus{40, 80, 200};
constexpr Colour kPrint{150, 150, 150};
constexpr Colour kLead{160, 160, 160};
constexpr Colour kValue{150, 40, 30};
constexpr Colour kTimerBody{35, 35, 35};
constexpr Colour kDiodeGlass{225, 110, 60};
constexpr Colour kFilmCapacitor{225, 165, 40};
constexpr Colour kElectrolytic{40, 60, 130};
constexpr Colour kPotBody{40, 100, 180};
constexpr Colour kKnob{235, 235, 235};
constexpr Colour kSupplyLead{200, 30, 30};
constexpr Colour kGroundLead{30, 30, 30};
constexpr Colour kProbeLead{90, 90, 200};
constexpr Colour kGateLead{240, 120, 0};

// Where a row lies, in hole pitches from row a: the channel is three
// pitches wide between e and f, the rails three pitches off the strips.
double row_pitches(BoardRow row) {
  // Indexed by the BoardRow's value: two rails at −4 and −3, strips a–e at 0–4, f–j at 7–11, and
  // the two lower rails at 14 and 15. Fourteen entries match the fourteen rows that board() walks.
  constexpr double kRows[] = {-4, -3, 0, 1, 2, 3, 4, 7, 8, 9, 10, 11, 14, 15};
  return kRows[static_cast<int>(row)];
}

struct Vec {
  double x, y;
};
Vec operator+(Vec a, Vec b) { return {a.x + b.x, a.y + b.y}; }
Vec operator-(Vec a, Vec b) { return {a.x - b.x, a.y - b.y}; }
Vec operator*(double k, Vec a) { return {k * a.x, k * a.y}; }
FigurePoint point(Vec v) { return {v.x, v.y}; }

Vec at(double column, double row_in_pitches) {
  // Rows are shifted by five pitches, so row a of column 1 lands at (70, 170 + 5P) and the top
  // rail at −4 lies one pitch below kTop.
  return {kLeft + (column - 1) * P, kTop + (row_in_pitches + 5) * P};
}
Vec at(Hole hole) { return at(hole.column, row_pitches(hole.row)); }

class Drawing {
public:
  Drawing(Figure &figure, const BreadboardLettering &lettering)
      : figure_(figure), lettering_(lettering) {}
  const BreadboardLettering &letters() const { return lettering_; }
  void line(Vec a, Vec b, Colour colour, double width) {
    figure_.lines.push_back({point(a), point(b), {colour, width, false}});
  }
  void fill(std::initializer_list<Vec> outline, Colour colour) {
    FigureArea area{{}, colour, 1};
    for (const Vec p : outline) {
      area.outline.push_back(point(p));
    }
    figure_.areas.push_back(std::move(area));
  }
  void rectangle(Vec a, Vec b, Colour colour) {
    figure_.bands.push_back({point(a), point(b), colour});
  }
  // The outline has 25 points from `from` to `to`, so a partial range gives a sector closed by its
  // chord; the default range gives a full disc.
  void disc(Vec centre, double radius, Colour colour, double from = 0, double to = 2 * kPi) {
    FigureArea area{{}, colour, 1};
    for (int i = 0; i <= 24; ++i) {
      const double angle = from + (to - from) * i / 24;
      area.outline.push_back(
          {centre.x + radius * std::cos(angle), centre.y + radius * std::sin(angle)});
    }
    figure_.areas.push_back(std::move(area));
  }
  void text(Vec where, std::string words, double size, Colour colour = kFigureInk,
            TextAnchor anchor = TextAnchor::middle) {
    figure_.texts.push_back({point(where), std::move(words), colour, anchor, size, false});
  }

private:
  Figure &figure_;
  const BreadboardLettering &lettering_;
};

// A body along its legs: from `a` to `b`, `length` long and `width` wide,
// centred between them; `d` along, `n` across, in pixels.
struct Body {
  Vec a, b, middle, d, n;
  double length;
};

// d is the unit vector from a to b and n is d turned a quarter turn, so slice() can measure along
// and across any leg direction.
Body body(Vec a, Vec b) {
  const Vec delta = b - a;
  const double length = std::hypot(delta.x, delta.y);
  const Vec d = (1 / length) * delta;
  return {a, b, 0.5 * (a + b), d, {-d.y, d.x}, length};
}

// A slice across a body, from `from` to `to` along it (pixels from its middle).
void slice(Drawing &draw, const Body &s, double from, double to, double half_width, Colour colour) {
  const Vec m = s.middle;
  draw.fill({m + from * s.d + half_width * s.n, m + to * s.d + half_width * s.n,
             m + to * s.d - half_width * s.n, m + from * s.d - half_width * s.n},
            colour);
}

void leads(Drawing &draw, const Body &s) { draw.line(s.a, s.b, kLead, 2); }

void resistor(Drawing &draw, Vec a, Vec b, double ohms, Series series) {
  const Body s = body(a, b);
  leads(draw, s);
  // The body is at most 2.6P long but leaves 0.4P of bare lead at each end on short spans: legs 3P
  // apart give half = min(1.3P, 1.1P) = 1.1P.
  const double half = std::min(1.3 * P, s.length / 2 - 0.4 * P);
  const auto bands = colour_bands(ohms, series);
  const std::vector<ColourBand> *painted = std::get_if<std::vector<ColourBand>>(&bands);
  // Three digit bands give a light blue body; fewer, or no band code at all, give a beige one.
  bool metal = false;
  if (painted) {
    int digits = 0;
    for (const ColourBand &band : *painted) {
      digits += band.role == BandRole::digit;
    }
    metal = digits == 3;
  }
  slice(draw, s, -half, half, 0.42 * P, metal ? Colour{170, 200, 225} : Colour{225, 200, 160});
  if (!painted) {
    return;
  }
  // The body is cut into seven steps. Band i starts at −half + step·(0.6 + i) and is 0.55 step
  // wide, the tolerance band sits near the far end, and a jumper band is centred. With half =
  // 1.3P, step ≈ 0.37P, so band 0 starts at ≈ −1.08P.
  const double step = 2 * half / 7;
  for (std::size_t i = 0; i < painted->size(); ++i) {
    const ColourBand &band = (*painted)[i];
    const double from = band.role == BandRole::tolerance ? half - 1.3 * step
                        : band.role == BandRole::jumper  ? -step / 2
                                                         : -half + step * (0.6 + double(i));
    slice(draw, s, from, from + 0.55 * step, 0.42 * P, band.colour);
  }
}

void diode(Drawing &draw, Vec anode, Vec cathode) {
  const Body s = body(anode, cathode);
  leads(draw, s);
  const double half = std::min(0.8 * P, s.length / 2 - 0.4 * P);
  slice(draw, s, -half, half, 0.3 * P, kDiodeGlass);
  // The ring covers half − 0.3P to half − 0.1P along the body, which is the cathode end because
  // the body runs from anode to cathode.
  slice(draw, s, half - 0.3 * P, half - 0.1 * P, 0.3 * P, kTimerBody); // the ring: the cathode
}

// A film capacitor, as the shopping list buys it: a box between its legs.
// An electrolytic one stands up: a can seen from above, its minus stripe by
// the leg to ground.
void capacitor(Drawing &draw, Vec plus, Vec minus, double farads) {
  const Body s = body(plus, minus);
  leads(draw, s);
  if (!sold_as_electrolytic(farads)) {
    slice(draw, s, -0.45 * P, 0.45 * P, 0.4 * P, kFilmCapacitor);
    return;
  }
  draw.disc(s.middle, 0.85 * P, kElectrolytic);
  // A light sector of ±0.5 rad faces the minus leg, and the smaller disc drawn after it covers its
  // middle, leaving only a stripe on the can's rim.
  const double towards_minus = std::atan2(s.d.y, s.d.x);
  draw.disc(s.middle, 0.85 * P, Colour{200, 200, 210}, towards_minus - 0.5, towards_minus + 0.5);
  draw.disc(s.middle, 0.5 * P, kElectrolytic);
}

// A 9 mm potentiometer, its legs 5 mm apart: its body over the board's
// edge beside them, its knob on top with the slot a screwdriver turns.
void potentiometer(Drawing &draw, const std::vector<Hole> &legs) {
  const Vec first = at(legs.front()), last = at(legs.back());
  // This relies on the strip rows from a to e ordering before f: legs in the upper half put the
  // body above them (side −1), others put it below.
  const bool above = legs.front().row <= BoardRow::e;
  const double side = above ? -1 : 1;
  const double left = std::min(first.x, last.x) - 0.4 * P,
               right = std::max(first.x, last.x) + 0.4 * P;
  // The body spans from 0.35P to 2.6P off the legs' row, on the chosen side, and each leg's line
  // runs to its near edge.
  const double near = first.y + side * 0.35 * P, far = first.y + side * 2.6 * P;
  for (const Hole leg : legs) {
    draw.line(at(leg), {at(leg).x, near}, kLead, 2);
  }
  draw.rectangle({left, std::min(near, far)}, {right, std::max(near, far)}, kPotBody);
  const Vec knob{left + 1.1 * P, (near + far) / 2};
  draw.disc(knob, 0.95 * P, kKnob);
  draw.line(knob + Vec{-0.7 * P, 0.3 * P}, knob + Vec{0.7 * P, -0.3 * P}, kPrint, 2.5);
  const double pin = draw.letters().marks;
  // Pins 1 and 3 are marked on the first and last legs, under the holes when the body is above and
  // over them when it is below, clear of the body.
  draw.text(at(legs.front()) + Vec{0, above ? 0.65 * P + pin / 2 : -0.5 * P}, "1", pin, kPrint);
  draw.text(at(legs.back()) + Vec{0, above ? 0.65 * P + pin / 2 : -0.5 * P}, "3", pin, kPrint);
}

// A TO-92 seen from above: a half disc, its flat face to the reader when the
// emitter is on the left, as the 2N3904's legs read E B C.
void transistor(Drawing &draw, const std::vector<Hole> &legs) {
  const Vec middle = at(legs[1]);
  // With leg 0 left of leg 2, the arc runs from π to 2π, the upper half in screen coordinates, so
  // the chord (the flat face) is at the bottom. Its centre is pushed down 0.25P; otherwise
  // everything turns half a turn.
  const bool facing_reader = legs[0].column < legs[2].column;
  const double flat = facing_reader ? 0 : kPi;
  draw.disc(middle + Vec{0, facing_reader ? 0.25 * P : -0.25 * P}, 1.35 * P, kTimerBody, flat + kPi,
            flat + 2 * kPi);
  const char *names[] = {"E", "B", "C"};
  for (int leg = 0; leg < 3; ++leg) {
    const double pin = draw.letters().marks;
    draw.text(at(legs[leg]) + Vec{0, facing_reader ? 0.8 * P + pin / 2 : -0.5 * P}, names[leg], pin,
              kPrint);
  }
}

// The DIP-8 across the channel: the notch on pin 1's end, a dot by pin 1.
void timer(Drawing &draw, const std::vector<Hole> &legs) {
  // Pin 1 (legs[0]) is in the lower row and pin 5 (legs[4]) in the upper one, so the body spans
  // from pin 1's column to pin 5's column and between the two rows, trimmed 0.3P top and bottom.
  const Vec pin1 = at(legs[0]), pin5 = at(legs[4]);
  const Vec corner{pin1.x - 0.45 * P, pin5.y - 0.35 * P};
  const Vec far{pin5.x + 0.45 * P, pin1.y + 0.35 * P};
  for (const Hole leg : legs) {
    draw.disc(at(leg), 0.22 * P, Colour{190, 190, 190});
  }
  draw.rectangle(corner + Vec{0, 0.3 * P}, far - Vec{0, 0.3 * P}, kTimerBody);
  const double middle = (corner.y + far.y) / 2;
  // The notch is a right half disc in the channel's colour, centred on the body's left edge so
  // that it bites into it.
  draw.disc({corner.x, middle}, 0.4 * P, kChannel, -kPi / 2, kPi / 2);
  draw.disc({pin1.x, pin1.y - 0.75 * P}, 0.13 * P, Colour{200, 200, 200});
  // The name size is capped by the letters' name size plus one and by a share of the body's width,
  // so "NE555" shrinks on a narrow body.
  const double name = std::min(draw.letters().name + 1, 0.8 * (far.x - corner.x) / 3);
  draw.text({(corner.x + far.x) / 2 + 0.2 * P, middle + name * 4 / 11}, "NE555", name,
            Colour{235, 235, 235});
  draw.text(pin1 + Vec{-0.75 * P, 0.3 * P}, "1", draw.letters().marks, kPrint);
}

void wire(Drawing &draw, const BoardWire &w) {
  draw.line(at(w.from), at(w.to), w.colour, 0.32 * P);
  // Each end gets a disc so the wire visibly sits in its hole.
  for (const Hole end : {w.from, w.to}) {
    draw.disc(at(end), 0.2 * P, w.colour);
  }
}

// A lead from the bench: from its hole out past the board's edge, where its
// name says what to plug in.
void bench_lead(Drawing &draw, Hole hole, Vec end, Colour colour) {
  const Vec from = at(hole);
  // The lead runs straight up or down from its hole to the end's height, then across to the end,
  // as an L.
  draw.line(from, {from.x, end.y}, colour, 0.25 * P);
  draw.line({from.x, end.y}, end, colour, 0.25 * P);
  draw.disc(from, 0.22 * P, colour);
}

void board(Drawing &draw) {
  // The board spans from −5.4 to 16.4 pitches, beyond both pairs of rails; the channel band covers
  // 4.8 to 6.2, between rows e and f.
  const Vec corner = at(-0.8, -5.4), far = at(kBoardColumns + 2.8, 16.4);
  draw.rectangle(corner, far, kBoard);
  draw.rectangle(at(-0.8, 4.8), at(kBoardColumns + 2.8, 6.2), kChannel);
  struct RailStripe {
    BoardRow row;
    Colour colour;
    double stripe; // the printed line beside the rail, in pitches from row a
  };
  constexpr RailStripe kStripes[] = {{BoardRow::plus_top, kRailPlus, -4.6},
                                     {BoardRow::minus_top, kRailMinus, -2.4},
                                     {BoardRow::minus_bottom, kRailMinus, 13.4},
                                     {BoardRow::plus_bottom, kRailPlus, 15.6}};
  for (const auto &[row, colour, stripe] : kStripes) {
    draw.line(at(1.5, stripe), at(kBoardColumns - 0.5, stripe), colour, 1.5);
    const bool plus = row == BoardRow::plus_top || row == BoardRow::plus_bottom;
    // Each rail gets its + or − mark at both ends, outside the columns.
    for (const double column : {0.2, kBoardColumns + 1.8}) {
      draw.text(at(column, row_pitches(row)) + Vec{0, 5}, plus ? "+" : "−", 14, colour);
    }
  }
  // Every BoardRow is walked, and is_hole decides which positions get a hole. Only strip rows get
  // a letter at each end, counted from row a.
  for (int row = 0; row < 14; ++row) {
    for (int column = 1; column <= kBoardColumns; ++column) {
      const Hole hole{static_cast<BoardRow>(row), column};
      if (is_hole(hole)) {
        const Vec c = at(hole);
        draw.rectangle(c - Vec{0.14 * P, 0.14 * P}, c + Vec{0.14 * P, 0.14 * P}, kHole);
      }
    }
    if (!is_rail(static_cast<BoardRow>(row))) {
      const std::string letter(1, char('a' + row - static_cast<int>(BoardRow::a)));
      const double y = row_pitches(static_cast<BoardRow>(row));
      const double size = draw.letters().marks;
      draw.text(at(0.1, y) + Vec{0, size * 3 / 8}, letter, size, kPrint);
      draw.text(at(kBoardColumns + 0.9, y) + Vec{0, size * 3 / 8}, letter, size, kPrint);
    }
  }
  // Columns are numbered 1, 5, 10, 15 and so on: the first step is 4, the rest are 5.
  for (int column = 1; column <= kBoardColumns; column += column == 1 ? 4 : 5) {
    const double size = draw.letters().marks - 1;
    draw.text(at(column, -1.1), std::to_string(column), size, kPrint);
    draw.text(at(column, 12.6), std::to_string(column), size, kPrint);
  }
}

// A linear search over circuit_parts by name returns nullptr when no part matches.
const CircuitPart *circuit_part(std::string_view name) {
  for (const CircuitPart &part : circuit_parts()) {
    if (part.name == name) {
      return &part;
    }
  }
  return nullptr;
}

// A part's value as the student reads it off the part or its bag.
std::string value_text(const CircuitPart &part, const DesignParts &parts) {
  const BuildValues &b = parts.build;
  switch (part.kind) {
  case PartKind::resistor:
    // Resistors and capacitors take their values from part_value with knob_setting(b, false), the
    // same call draw_part uses for the drawing.
    return format_ohms(part_value(part, b, knob_setting(b, false)), 3);
  case PartKind::knob:
    // A knob shows its potentiometer's value when pot_of finds one, and otherwise shows b.r3r4.
    if (const PotPart *pot = pot_of(part, parts)) {
      return format_ohms(pot->pot, 3);
    }
    return format_ohms(b.r3r4, 3);
  case PartKind::capacitor:
    return format_farads(part_value(part, b, knob_setting(b, false)));
  case PartKind::diode:
    return "1N4148";
  case PartKind::transistor:
    return "2N3904";
  case PartKind::supply:
  case PartKind::gate_input:
  case PartKind::timer:
    // The supply, the gate input and the timer have no value text, so the function returns an
    // empty string.
    break;
  }
  return {};
}

// The board's own colour under a printed name, where the board is, so that
// its holes do not break the letters.
void backdrop(Drawing &draw, Vec baseline, double width, double size) {
  // The box runs from 0.8 size above the baseline to 0.25 size below it, with 2 px on each side of
  // the text's width.
  const double top = baseline.y - 0.8 * size, bottom = baseline.y + 0.25 * size;
  const double left = baseline.x - width / 2 - 2, right = baseline.x + width / 2 + 2;
  if (top < at(0, -5.4).y || bottom > at(0, 16.4).y) {
    return; // off the board: the page's white
  }
  // The channel's colour is used only when the box lies wholly inside the channel band; otherwise
  // the board's colour is used.
  const bool in_channel = top >= at(0, 4.8).y && bottom <= at(0, 6.2).y;
  draw.rectangle({left, top}, {right, bottom}, in_channel ? kChannel : kBoard);
}

// A part's name, and on screen its value under it; `widest` bounds the
// name's width, in pixels, where it is written on the part's body.
void label(Drawing &draw, const BoardPlacement &placed, const std::string &name,
           const std::string &value, Colour ink = kFigureInk, Colour value_ink = kValue,
           double widest = INFINITY) {
  Vec middle{0, 0};
  for (const Hole leg : placed.legs) {
    // The label is placed relative to the mean position of the part's legs.
    middle = middle + (1.0 / double(placed.legs.size())) * at(leg);
  }
  const BreadboardLettering &size = draw.letters();
  const FigurePoint offset = size.paper ? placed.paper_label : placed.label;
  const Vec where = middle + Vec{offset.x * P, offset.y * P};
  // A name wider than `widest` is scaled down in proportion: if its estimated width is twice 2.6P,
  // it is drawn at half size. An infinite `widest` keeps the full size.
  const double name_size =
      std::min(size.name, size.name * widest / estimated_text_width(name, size.name));
  if (size.paper) {
    if (std::isinf(widest)) { // beside its part, over holes that would blur it
      backdrop(draw, where, estimated_text_width(name, name_size), name_size);
    }
    draw.text(where, name, name_size, ink);
    return;
  }
  // Above its part, the label grows upwards, so that the value clears the body.
  const double name_at = placed.label.y < 0 && !value.empty() ? -size.name : 0;
  draw.text(where + Vec{0, name_at}, name, name_size, ink);
  if (!value.empty()) {
    draw.text(where + Vec{0, name_at + size.name}, value, size.value, value_ink);
  }
}

void draw_part(Drawing &draw, const BoardPlacement &placed, const DesignParts &parts) {
  // The supply and the gate input return early after drawing their bench leads with their own
  // texts. The timer returns with nothing drawn here, because breadboard_figure draws it through
  // BoardItem::timer.
  const CircuitPart &part = *circuit_part(placed.name);
  const std::vector<Hole> &legs = placed.legs;
  const BuildValues &b = parts.build;
  switch (part.kind) {
  case PartKind::resistor:
    resistor(draw, at(legs[0]), at(legs[1]), part_value(part, b, knob_setting(b, false)),
             parts.series);
    break;
  case PartKind::knob:
    potentiometer(draw, legs);
    break;
  case PartKind::capacitor:
    capacitor(draw, at(legs[0]), at(legs[1]), part_value(part, b, knob_setting(b, false)));
    break;
  case PartKind::diode:
    diode(draw, at(legs[0]), at(legs[1]));
    break;
  case PartKind::transistor:
    transistor(draw, legs);
    break;
  case PartKind::supply:
    // The supply's leads end four columns right of its first leg, at −7.5 and −6.5 pitches, beyond
    // the top rails, and their texts start just right of them.
    bench_lead(draw, legs[0], at(legs[0].column + 4, -7.5), kSupplyLead);
    bench_lead(draw, legs[1], at(legs[0].column + 4, -6.5), kGroundLead);
    draw.text(at(legs[0].column + 4.4, -7.5) + Vec{0, 4},
              "Alimentation " + format_volts(b.vcc) + " (V1)", draw.letters().bench, kFigureInk,
              TextAnchor::start);
    draw.text(at(legs[0].column + 4.4, -6.5) + Vec{0, 4}, "+ en rouge, masse en noir",
              draw.letters().bench - 1, kValue, TextAnchor::start);
    return;
  case PartKind::gate_input:
    // The gate's leads end six columns left and below the board, at 18.5 and 19.5 pitches, so
    // their texts are anchored at their end and run leftwards.
    bench_lead(draw, legs[0], at(legs[0].column - 6, 18.5), kGateLead);
    bench_lead(draw, legs[1], at(legs[1].column - 6, 19.5), kGroundLead);
    draw.text(at(legs[0].column - 6.5, 18.8),
              "GATE (V2) : 0 / " + format_volts(b.vcc) + " quand la touche est enfoncée",
              draw.letters().bench, kFigureInk, TextAnchor::end);
    draw.text(at(legs[0].column - 6.5, 19.8), "masse du GBF ou de la touche en noir",
              draw.letters().bench - 1, kValue, TextAnchor::end);
    return;
  case PartKind::timer:
    return;
  }
  // The sustain_top knob is labelled "R3+R4"; every other part keeps its own name.
  const std::string name = part.knob == Knob::sustain_top ? "R3+R4" : std::string(part.name);
  if (part.kind == PartKind::knob) { // written on the potentiometer's body
    // Right of the knob, on the body.
    label(draw, placed, name, value_text(part, parts), kKnob, kKnob, 2.6 * P);
  } else {
    label(draw, placed, name, value_text(part, parts));
  }
}

void probe(Drawing &draw, const BoardPlacement &placed) {
  const Vec tip = at(placed.legs[0]);
  const Vec end = at(placed.legs[0].column + 6, -7.5);
  bench_lead(draw, placed.legs[0], end, kProbeLead);
  bench_lead(draw, placed.legs[1], at(placed.legs[0].column + 6, -6.5), kGroundLead);
  draw.disc(tip, 0.3 * P, kProbeLead);
  draw.text(end + Vec{0.4 * P, 4}, "Sonde de l'oscillo (voie 1) : l'enveloppe, sur THR",
            draw.letters().bench, kFigureInk, TextAnchor::start);
  draw.text(end + Vec{0.4 * P, 1.0 * P + 4}, "pince de masse sur le rail bleu",
            draw.letters().bench - 1, kValue, TextAnchor::start);
}

} // namespace

Figure breadboard_figure(const DesignParts &parts, const BreadboardLettering &lettering) {
  // The figure's size is the pixel position of column kBoardColumns + 4 and row offset 22, so it
  // includes the kLeft and kTop margins and the leads below the board.
  const Vec size = at(kBoardColumns + 4, 22);
  Figure figure{size.x, size.y, kFigurePaper, {}, {}, {}, {}, {}};
  Drawing draw(figure, lettering);
  board(draw);
  const BreadboardPlan plan = breadboard_plan(parts);
  // All wires are appended before any placed item.
  for (const BoardWire &w : plan.wires) {
    wire(draw, w);
  }
  for (const BoardPlacement &placed : plan.placements) {
    switch (placed.item) {
    case BoardItem::timer:
      timer(draw, placed.legs);
      break;
    case BoardItem::part:
      draw_part(draw, placed, parts);
      break;
    case BoardItem::parallel:
      // A parallel resistor is drawn only when parallel_of gives it a value, and it is labelled
      // with its name followed by " ∥".
      if (const std::optional<double> ohms = parallel_of(placed.name, parts)) {
        resistor(draw, at(placed.legs[0]), at(placed.legs[1]), *ohms, parts.series);
        label(draw, placed, std::string(placed.name) + " ∥", format_ohms(*ohms, 3));
      }
      break;
    case BoardItem::probe:
      probe(draw, placed);
      break;
    }
  }
  // The title and kBreadboardWarning are written only on screen.
  if (!lettering.paper) {
    draw.text({20, 28}, "Plan de câblage", 16, kFigureInk, TextAnchor::start);
    draw.text({20, 46}, kBreadboardWarning, 10, kValue, TextAnchor::start);
  }
  return figure;
}
