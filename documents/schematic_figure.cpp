#include "documents/schematic_figure.h"

#include <cmath>
#include <optional>
#include <string>

#include "documents/knob_pots.h"
#include "documents/schematic_layout.h"
#include "engine/circuit.h"
#include "engine/potentiometers.h"
#include "wording/engineering_text.h"

namespace {

constexpr Colour kWire{0, 70, 160};
constexpr Colour kValue{150, 40, 30};
constexpr double kPi = 3.14159265358979323846;

struct Vec {
  double x, y;
};
Vec operator+(Vec a, Vec b) { return {a.x + b.x, a.y + b.y}; }
Vec operator-(Vec a, Vec b) { return {a.x - b.x, a.y - b.y}; }
Vec operator*(double k, Vec a) { return {k * a.x, k * a.y}; }
Vec vec(FigurePoint p) { return {p.x, p.y}; }
FigurePoint point(Vec v) { return {v.x, v.y}; }

class Drawing {
public:
  Drawing(Figure &figure, const SchematicLettering &lettering)
      : letters(lettering), figure_(figure) {}
  const SchematicLettering &letters;

  void line(Vec a, Vec b, Colour colour = kFigureInk, double width = 1.5) {
    figure_.lines.push_back({point(a), point(b), {colour, width, false}});
  }
  void path(std::initializer_list<Vec> points, Colour colour = kFigureInk, double width = 1.5) {
    FigurePolyline polyline{{}, {colour, width, false}};
    for (const Vec p : points) {
      polyline.points.push_back(point(p));
    }
    figure_.polylines.push_back(std::move(polyline));
  }
  void circle(Vec centre, double radius, double width = 1.5) {
    FigurePolyline polyline{{}, {kFigureInk, width, false}};
    for (int i = 0; i <= 32; ++i) {
      const double angle = 2 * kPi * i / 32;
      polyline.points.push_back(
          {centre.x + radius * std::cos(angle), centre.y + radius * std::sin(angle)});
    }
    figure_.polylines.push_back(std::move(polyline));
  }
  void text(Vec at, std::string words, TextAnchor anchor, Colour colour = kFigureInk) {
    add(at, std::move(words), anchor, letters.text, colour);
  }
  void small(Vec at, std::string words, TextAnchor anchor, Colour colour = kFigureInk) {
    add(at, std::move(words), anchor, letters.small, colour);
  }
  void add(Vec at, std::string words, TextAnchor anchor, double size, Colour colour) {
    figure_.texts.push_back({point(at), std::move(words), colour, anchor, size, false});
  }
  // How far a label stands from its part grows with its letters, so that a
  // larger lettering never runs into the symbol it names.
  double text_step() const { return letters.text / kScreenLettering.text; }
  double small_step() const { return letters.small / kScreenLettering.small; }
  // Baselines across a horizontal part, from its middle, that keep the gap
  // the screen's letters leave between a text and the body (a text reaches
  // 0.8 of its size above its baseline and 0.25 below).
  double name_above() const { return -13 - 0.25 * letters.text; }
  double value_below() const { return 18.4 + 0.8 * letters.text; }
  double travel_below() const {
    return value_below() + 0.25 * letters.text + 3 + 0.8 * letters.small;
  }

private:
  Figure &figure_;
};

// A two-terminal symbol between its terminals: leads to a body of
// `half` pixels each side of the middle, along `d`, across `n`.
struct Span {
  Vec from, to, middle, d, n;
  bool vertical;
};

Span span(const PlacedPart &placed) {
  const Vec a = vec(placed.from), b = vec(placed.to);
  const Vec delta = b - a;
  const double length = std::hypot(delta.x, delta.y);
  const Vec d = (1 / length) * delta;
  return {a, b, 0.5 * (a + b), d, {-d.y, d.x}, std::abs(delta.x) < std::abs(delta.y)};
}

void leads(Drawing &draw, const Span &s, double half) {
  draw.line(s.from, s.middle - half * s.d);
  draw.line(s.middle + half * s.d, s.to);
}

void resistor(Drawing &draw, const Span &s, bool variable) {
  leads(draw, s, 20);
  const Vec m = s.middle;
  draw.path({m - 20 * s.d + 7 * s.n, m + 20 * s.d + 7 * s.n, m + 20 * s.d - 7 * s.n,
             m - 20 * s.d - 7 * s.n, m - 20 * s.d + 7 * s.n});
  if (variable) {
    // The arrow of a variable resistor, across the body.
    const Vec tail = m - 18 * s.d - 14 * s.n, head = m + 18 * s.d + 14 * s.n;
    draw.line(tail, head, kFigureInk, 1.2);
    const Vec back = head - 8 * s.d - 4 * s.n;
    draw.path({head - 6 * s.d - 9 * s.n, head, back + 2 * s.n - 4 * s.d}, kFigureInk, 1.2);
  }
}

void capacitor(Drawing &draw, const Span &s) {
  leads(draw, s, 4);
  const Vec m = s.middle;
  draw.line(m - 4 * s.d + 13 * s.n, m - 4 * s.d - 13 * s.n, kFigureInk, 2.5);
  draw.line(m + 4 * s.d + 13 * s.n, m + 4 * s.d - 13 * s.n, kFigureInk, 2.5);
}

void diode(Drawing &draw, const Span &s) {
  leads(draw, s, 9);
  const Vec m = s.middle;
  draw.path({m - 9 * s.d + 9 * s.n, m + 9 * s.d, m - 9 * s.d - 9 * s.n, m - 9 * s.d + 9 * s.n});
  draw.line(m + 9 * s.d + 9 * s.n, m + 9 * s.d - 9 * s.n, kFigureInk, 2);
}

void source(Drawing &draw, const Span &s, bool pulse) {
  leads(draw, s, 16);
  draw.circle(s.middle, 16);
  const Vec m = s.middle;
  if (pulse) {
    draw.path({m + Vec{-10, 5}, m + Vec{-4, 5}, m + Vec{-4, -6}, m + Vec{4, -6}, m + Vec{4, 5},
               m + Vec{10, 5}});
  } else {
    draw.line(m + Vec{-5, -6}, m + Vec{5, -6});
    draw.line(m + Vec{0, -11}, m + Vec{0, -1});
    draw.line(m + Vec{-5, 7}, m + Vec{5, 7});
  }
}

// An NPN: base from the left, collector up, emitter down.
void transistor(Drawing &draw, const PlacedPart &placed) {
  const Vec c = vec(placed.from), e = vec(placed.to), b = vec(placed.control);
  const Vec bar{c.x - 16, b.y};
  draw.line(b, bar);
  draw.line(bar + Vec{0, -13}, bar + Vec{0, 13}, kFigureInk, 2.5);
  draw.path({bar + Vec{0, -6}, Vec{c.x, b.y - 22}, c});
  draw.path({bar + Vec{0, 6}, Vec{e.x, b.y + 22}, e});
  draw.path({Vec{e.x - 8, b.y + 21}, Vec{e.x, b.y + 22}, Vec{e.x - 3, b.y + 14}});
  draw.circle({c.x - 6, b.y}, 22);
}

void label(Drawing &draw, const Span &s, const std::string &name, const std::string &value) {
  if (s.vertical) {
    // Larger letters start lower, clear of a neighbour's body beside them
    // (D4's beside R10's value).
    draw.text(s.middle + Vec{20, -3 * draw.text_step()}, name, TextAnchor::start);
    draw.text(s.middle + Vec{20, 2 * draw.letters.text - 12}, value, TextAnchor::start, kValue);
  } else {
    draw.text(s.middle + Vec{0, draw.name_above()}, name, TextAnchor::middle);
    draw.text(s.middle + Vec{0, draw.value_below()}, value, TextAnchor::middle, kValue);
  }
}

std::string ohms_range(double low, double high) {
  return format_ohms(low, 3) + " – " + format_ohms(high, 3);
}

// What the label under a part's name says in a build: a potentiometer's
// rating, the part a student buys.
std::string value_text(const CircuitPart &part, const DesignParts &parts) {
  const BuildValues &b = parts.build;
  const KnobSetting zero = knob_setting(b, false);
  switch (part.kind) {
  case PartKind::resistor:
    return format_ohms(part_value(part, b, zero), 3);
  case PartKind::knob:
    if (const PotPart *pot = pot_of(part, parts)) {
      return format_ohms(pot->pot, 3);
    }
    return format_ohms(b.r3r4, 3);
  case PartKind::capacitor:
    return format_farads(part_value(part, b, zero));
  case PartKind::diode:
    return "1N4148";
  case PartKind::transistor:
    return "NPN";
  case PartKind::supply:
    return format_volts(b.vcc);
  case PartKind::gate_input:
    return "0 / " + format_volts(b.vcc);
  case PartKind::timer:
    break;
  }
  return {};
}

// R3 carries the potentiometer's name: R3 and R4 are its track above and
// below the wiper.
std::string name_text(const CircuitPart &part) {
  if (part.knob == Knob::sustain_top) {
    return "R3+R4";
  }
  return std::string(part.name);
}

// What the knob gives from zero to full travel, with its parallel resistor.
std::string travel_text(const CircuitPart &part, const BuildValues &b) {
  const KnobSetting full{1, 1, 1, 1};
  return ohms_range(0, part_value(part, b, full));
}

// The sustain potentiometer, one part of three terminals: its track from R3's
// top to R4's foot, and its wiper, an arrow on the track's middle, joined to
// D2. The R4 marks are written at the wiper: R4 is the track below it.
void sustain_pot(Drawing &draw, const PlacedPart &upper, const PlacedPart &lower,
                 const BuildValues &b) {
  const Span track = span({upper.name, upper.from, lower.to});
  resistor(draw, track, false);
  const Vec wiper = vec(upper.to);
  const Vec side = track.middle + ((wiper - track.middle).x < 0 ? -8.0 : 8.0) * Vec{1, 0};
  draw.line(wiper, side);
  const Vec back = side - Vec{(side - wiper).x > 0 ? 7.0 : -7.0, 0};
  draw.path({back + Vec{0, -4}, side, back + Vec{0, 4}});
  const double k = draw.text_step(), ks = draw.small_step();
  draw.text(track.middle + Vec{20, -3 * k}, "R3+R4", TextAnchor::start);
  draw.text(track.middle + Vec{20, 12 * k}, format_ohms(b.r3r4, 3), TextAnchor::start, kValue);
  const double marks = 12 * k + 38 * ks; // under the rating
  draw.small(wiper + Vec{28, marks}, "R4 Min " + format_ohms(b.r4_min_position * b.r3r4, 3),
             TextAnchor::end, kValue);
  draw.small(wiper + Vec{28, marks + 14 * ks},
             "R4 Max " + format_ohms(b.r4_max_position * b.r3r4, 3), TextAnchor::end, kValue);
}

// The resistor beside a potentiometer, its legs and the junctions they make.
void parallel(Drawing &draw, Figure &figure, const PlacedParallel &placed, double ohms) {
  for (const LayoutWire &leg : placed.legs) {
    figure.polylines.push_back({leg.points, {kWire, 1.5, false}});
  }
  for (const FigurePoint junction : placed.junctions) {
    draw.circle(vec(junction), 1.5, 3);
  }
  const Span s = span({placed.knob, placed.from, placed.to});
  resistor(draw, s, false);
  const std::string name = std::string(placed.knob) + " ∥";
  if (!draw.letters.parallel_outside) {
    label(draw, s, name, format_ohms(ohms, 3));
    return;
  }
  // Name and value both on the side away from the potentiometer, whose own
  // value and travel take the space between them.
  const double knob_side = (vec(placed.junctions.front()) - s.middle).y; // on the knob
  const double line = draw.letters.text + 2;
  const double value_y = knob_side > 0 ? draw.name_above() : draw.value_below() + line;
  const double name_y = knob_side > 0 ? value_y - line : draw.value_below();
  draw.text(s.middle + Vec{0, name_y}, name, TextAnchor::middle);
  draw.text(s.middle + Vec{0, value_y}, format_ohms(ohms, 3), TextAnchor::middle, kValue);
}

void timer(Drawing &draw, const SchematicLayout &layout) {
  const Vec corner = vec(layout.timer_corner), size = vec(layout.timer_size);
  draw.path({corner, corner + Vec{size.x, 0}, corner + size, corner + Vec{0, size.y}, corner},
            kFigureInk, 2);
  draw.add(corner + Vec{size.x / 2, size.y / 2 + 5}, "555", TextAnchor::middle,
           draw.letters.heading, kFigureInk);
  const double k = draw.small_step();
  for (std::size_t i = 0; i < kTimerPins.size(); ++i) {
    const Vec pin = vec(layout.pins[i]);
    const std::string number = std::to_string(kTimerPins[i].number);
    const std::string name(kTimerPins[i].name);
    if (pin.x <= corner.x) { // left side
      draw.small(pin + Vec{6, 4 * k}, name, TextAnchor::start);
      draw.small(pin + Vec{-6, -4}, number, TextAnchor::end);
    } else if (pin.x >= corner.x + size.x) { // right side
      draw.small(pin + Vec{-6, 4 * k}, name, TextAnchor::end);
      draw.small(pin + Vec{6, -4}, number, TextAnchor::start);
    } else if (pin.y <= corner.y) { // top
      draw.small(pin + Vec{0, 8 + 0.8 * draw.letters.small}, name, TextAnchor::middle);
      draw.small(pin + Vec{4, -6}, number, TextAnchor::start);
    } else { // bottom
      draw.small(pin + Vec{0, -8}, name, TextAnchor::middle);
      draw.small(pin + Vec{4, 14 * k}, number, TextAnchor::start);
    }
  }
}

void mark(Drawing &draw, const NodeMark &mark) {
  const Vec at = vec(mark.at);
  if (mark.node == "0") {
    draw.line(at + Vec{-12, 0}, at + Vec{12, 0}, kFigureInk, 2);
    draw.line(at + Vec{-8, 5}, at + Vec{8, 5}, kFigureInk, 2);
    draw.line(at + Vec{-4, 10}, at + Vec{4, 10}, kFigureInk, 2);
  } else {
    // A named node: a small flag with the name on it.
    draw.small(at + Vec{6, -5}, "GATE", TextAnchor::start, kWire);
  }
}

const PlacedPart *placed_named(const SchematicLayout &layout, std::string_view name) {
  for (const PlacedPart &placed : layout.parts) {
    if (placed.name == name) {
      return &placed;
    }
  }
  return nullptr;
}

void part(Drawing &draw, const CircuitPart &part, const PlacedPart &placed,
          const DesignParts &parts) {
  const Span s = span(placed);
  switch (part.kind) {
  case PartKind::resistor:
    resistor(draw, s, false);
    break;
  case PartKind::knob:
    if (part.knob == Knob::sustain_top) {
      sustain_pot(draw, placed, *placed_named(schematic_layout(), "R4"), parts.build);
      return;
    }
    if (part.knob == Knob::sustain_bottom) {
      return; // drawn with R3, as one potentiometer
    }
    resistor(draw, s, true);
    break;
  case PartKind::capacitor:
    capacitor(draw, s);
    break;
  case PartKind::diode:
    diode(draw, s);
    break;
  case PartKind::supply:
  case PartKind::gate_input:
    source(draw, s, part.kind == PartKind::gate_input);
    break;
  case PartKind::transistor: {
    transistor(draw, placed);
    const double k = draw.text_step();
    draw.text(vec(placed.control) + Vec{8, -38 - 14 * k}, name_text(part), TextAnchor::end);
    draw.text(vec(placed.control) + Vec{8, -38}, value_text(part, parts), TextAnchor::end, kValue);
    return;
  }
  case PartKind::timer:
    break;
  }
  label(draw, s, name_text(part), value_text(part, parts));
  if (part.kind == PartKind::knob) {
    draw.small(s.middle + Vec{0, draw.travel_below()}, travel_text(part, parts.build),
               TextAnchor::middle, kValue);
  }
}

} // namespace

Figure schematic_figure(const DesignParts &parts, const SchematicLettering &lettering) {
  const SchematicLayout &layout = schematic_layout();
  Figure figure{layout.width, layout.height, kFigurePaper, {}, {}, {}, {}, {}};
  Drawing draw(figure, lettering);
  for (const LayoutWire &wire : layout.wires) {
    figure.polylines.push_back({wire.points, {kWire, 1.5, false}});
  }
  for (const FigurePoint junction : layout.junctions) {
    draw.circle(vec(junction), 1.5, 3);
  }
  timer(draw, layout);
  for (const NodeMark &node : layout.marks) {
    mark(draw, node);
  }
  for (const CircuitPart &circuit_part : circuit_parts()) {
    if (const PlacedPart *placed = placed_named(layout, circuit_part.name)) {
      part(draw, circuit_part, *placed, parts);
    }
  }
  for (const PlacedParallel &placed : layout.parallels) {
    if (const std::optional<double> ohms = parallel_of(placed.knob, parts)) {
      parallel(draw, figure, placed, *ohms);
    }
  }
  draw.add({20, 30}, "Schéma du montage", TextAnchor::start, lettering.heading, kFigureInk);
  return figure;
}

LabelBox label_box(const FigureText &text) {
  // Counted in characters, not bytes: "Ω" and "µ" are one each.
  double characters = 0;
  for (const unsigned char c : text.text) {
    characters += (c & 0xC0) != 0x80 ? 1 : 0;
  }
  const double width = characters * 0.6 * text.size;
  const double left = text.anchor == TextAnchor::start    ? text.at.x
                      : text.anchor == TextAnchor::middle ? text.at.x - width / 2
                                                          : text.at.x - width;
  return {left, text.at.y - 0.8 * text.size, left + width, text.at.y + 0.25 * text.size};
}
