/*
 * Builds a vector drawing of an ADSR envelope plot out of lines, polylines, texts, pale bands and
 * see-through areas. It draws axes with 1-2-5 ticks, the two threshold lines, the gate line and
 * the curves at both potentiometer settings. Plot maps seconds and volts into the frame inside
 * fixed margins. Each overlay rebuilds that Plot from the figure's size and the envelope, so it
 * must get the same envelope as envelope_figure for its marks to line up. Labels go through
 * place_label, which tries positions in order against an Obstacles record of what is already
 * drawn, so the order of overlay calls decides what later labels avoid.
 */
#include "documents/envelope_figure.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/stage_measure.h"
#include "wording/engineering_text.h"

namespace {

constexpr Colour kGrid{220, 220, 220};
constexpr Colour kThreshold{128, 128, 128};
// The two settings keep these colours in their curves, their overlays, their spread bands and
// their note marks.
constexpr Colour kAtMin{0, 90, 200};
constexpr Colour kAtMax{210, 40, 30};
constexpr Colour kGate{40, 140, 60};
constexpr Colour kKey{230, 120, 20};

// Figure-unit margins around the plot frame: room on the left for volt labels and the vertical
// title, below for time labels and the axis title, above for the title and legends.
constexpr double kLeft = 58, kRight = 20, kTop = 34, kBottom = 46;
constexpr double kTextSize = 12;

// A step of 1, 2 or 5 times a power of ten that cuts `span` into at most
// `count` parts.
double tick_step(double span, int count) {
  // Example: span 2.5 and count 8 give rough 0.3125 and power 0.1. The factors give 0.1 and 0.2,
  // both too small, then 0.5, which is returned, so the span is cut into 5 parts.
  const double rough = span / count;
  const double power = std::pow(10.0, std::floor(std::log10(rough)));
  for (const double factor : {1.0, 2.0, 5.0, 10.0}) {
    if (factor * power >= rough) {
      return factor * power;
    }
  }
  return 10 * power;
}

class Plot {
public:
  Plot(double width, double height, double duration, double top_volts)
      : width_(width), height_(height), duration_(duration), top_volts_(top_volts) {}

  // Time runs linearly from the left margin to the right one. Volts are inverted because y grows
  // downward: 0 V sits on the bottom edge and top_volts on the top edge. Example: width 600,
  // duration 2, t = 1 gives x = 58 + 0.5 × 522 = 319.
  FigurePoint at(double seconds, double volts) const {
    return {kLeft + seconds / duration_ * (width_ - kLeft - kRight),
            height_ - kBottom - volts / top_volts_ * (height_ - kTop - kBottom)};
  }
  double left() const { return kLeft; }
  double right() const { return width_ - kRight; }
  double top() const { return kTop; }
  double bottom() const { return height_ - kBottom; }

private:
  double width_, height_, duration_, top_volts_;
};

FigurePolyline curve(const Plot &plot, const EnvelopeCurve &curve, Colour colour) {
  // Solid stroke 2 wide, one vertex per envelope point, with no clipping: the curve is assumed to
  // lie within the duration and Vcc.
  FigurePolyline line{{}, {colour, 2, false}};
  for (const EnvelopePoint &point : curve.points) {
    line.points.push_back(plot.at(point.seconds, point.volts));
  }
  return line;
}

FigureText text(FigurePoint at, std::string words, Colour colour, TextAnchor anchor,
                bool vertical = false) {
  return {at, std::move(words), colour, anchor, kTextSize, vertical};
}

void axes(Figure &figure, const Plot &plot, const Envelope &envelope) {
  // The 1e-9 slack keeps the last tick when i × step lands a rounding error above the end.
  // Example: duration 2.5 with step 0.5 gives six ticks, from 0 to 2.5.
  const double time_step = tick_step(envelope.duration, 8);
  for (int i = 0; i * time_step <= envelope.duration * (1 + 1e-9); ++i) {
    const double t = i * time_step;
    const FigurePoint foot = plot.at(t, 0);
    // Each tick gets a full-height grid line, a 4-unit mark below the axis and its number 17 units
    // lower.
    figure.lines.push_back({{foot.x, plot.top()}, {foot.x, plot.bottom()}, {kGrid, 1, false}});
    figure.lines.push_back({foot, {foot.x, foot.y + 4}, {kFigureInk, 1, false}});
    figure.texts.push_back(
        text({foot.x, foot.y + 17}, format_decimal(t, 3), kFigureInk, TextAnchor::middle));
  }
  // The volt axis tops out at Vcc, the same top_volts every Plot in this file is built with.
  const double top_volts = envelope.vcc;
  const double volt_step = tick_step(top_volts, 6);
  for (int i = 0; i * volt_step <= top_volts * (1 + 1e-9); ++i) {
    const double v = i * volt_step;
    const FigurePoint side = plot.at(0, v);
    figure.lines.push_back({side, {plot.right(), side.y}, {kGrid, 1, false}});
    figure.lines.push_back({{side.x - 4, side.y}, side, {kFigureInk, 1, false}});
    figure.texts.push_back(
        text({side.x - 7, side.y + 4}, format_decimal(v, 3), kFigureInk, TextAnchor::end));
  }
  figure.lines.push_back(
      {{plot.left(), plot.bottom()}, {plot.right(), plot.bottom()}, {kFigureInk, 1, false}});
  figure.lines.push_back(
      {{plot.left(), plot.top()}, {plot.left(), plot.bottom()}, {kFigureInk, 1, false}});
  figure.texts.push_back(text({(plot.left() + plot.right()) / 2, plot.bottom() + 36}, "Temps (s)",
                              kFigureInk, TextAnchor::middle));
  figure.texts.push_back(text({16, (plot.top() + plot.bottom()) / 2}, "Tension (V)", kFigureInk,
                              TextAnchor::middle, true));
}

// Where a label's ink may reach (its width as estimated_text_width reckons it).
struct Box {
  double left, top, right, bottom;
};

// Fractions of the font size that a label's ink is taken to reach above and below its baseline.
constexpr double kAscentPerSize = 0.8, kDescentPerSize = 0.25;

// With a little air around it: ink that touches a label reads as crossing it.
constexpr double kAir = 2;

// The anchor decides where the width goes: start reaches right of x, middle is centred on x, end
// reaches left of x. Example: width 60 centred at (200, 100), size 12, gives the box 168..232 by
// 88.4..105 once the air is added.
Box box_of(const FigureText &label) {
  const double width = estimated_text_width(label.text, label.size);
  const double left = label.anchor == TextAnchor::start    ? label.at.x
                      : label.anchor == TextAnchor::middle ? label.at.x - width / 2
                                                           : label.at.x - width;
  return {left - kAir, label.at.y - kAscentPerSize * label.size - kAir, left + width + kAir,
          label.at.y + kDescentPerSize * label.size + kAir};
}

bool inside(const Box &box, const Plot &plot) {
  // Only the right and top edges let the air spill past the frame; on the left and at the bottom
  // the whole box must stay inside.
  return box.left >= plot.left() && box.right <= plot.right() + kAir &&
         box.top >= plot.top() - kAir && box.bottom <= plot.bottom();
}

bool overlaps(const Box &a, const Box &b) {
  // The inequalities are strict, so boxes that only share an edge do not count as overlapping.
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// Whether the segment from p to q passes through the box (Liang-Barsky).
bool crosses(const Box &box, FigurePoint p, FigurePoint q) {
  // Treats the segment as p + t(q − p) for t in [0, 1]. Each side gives a bound toward × t ≤ room:
  // a negative toward raises the entry and a positive one lowers the exit. A segment parallel to a
  // side with negative room lies wholly outside it. Example: y = 50 from x 0 to 100 against the
  // box x 40..60, y 45..55 gives enter 0.4 and leave 0.6, so it crosses. Touching counts as
  // crossing.
  double enter = 0, leave = 1;
  const double dx = q.x - p.x, dy = q.y - p.y;
  const std::pair<double, double> sides[] = {
      {-dx, p.x - box.left}, {dx, box.right - p.x}, {-dy, p.y - box.top}, {dy, box.bottom - p.y}};
  for (const auto &[toward, room] : sides) {
    if (toward == 0) {
      if (room < 0) {
        return false;
      }
    } else {
      const double t = room / toward;
      if (toward < 0) {
        enter = std::max(enter, t);
      } else {
        leave = std::min(leave, t);
      }
    }
  }
  return enter <= leave;
}

// What a label must not cover: the curves, the gate's and the thresholds'
// lines, and the labels placed before it.
struct Obstacles {
  std::vector<const FigurePolyline *> curves;
  std::vector<FigureLine> lines;
  std::vector<Box> labels;

  // Walks each polyline as consecutive segments, then the straight lines, then the placed labels'
  // boxes, and stops at the first hit. The curve pointers point into a figure's polylines, so
  // nothing may be appended there while this record is in use.
  bool hit(const Box &box) const {
    for (const FigurePolyline *curve : curves) {
      for (std::size_t i = 1; i < curve->points.size(); ++i) {
        if (crosses(box, curve->points[i - 1], curve->points[i])) {
          return true;
        }
      }
    }
    for (const FigureLine &line : lines) {
      if (crosses(box, line.from, line.to)) {
        return true;
      }
    }
    return std::any_of(labels.begin(), labels.end(),
                       [&box](const Box &label) { return overlaps(box, label); });
  }
};

// What an overlay's label must not cover once the plot is drawn: its curves,
// its dashed lines (thresholds, the gate) and its labels.
Obstacles obstacles_in(const Figure &figure) {
  Obstacles obstacles;
  // All polylines and all texts count, including the axis numbers and titles. Among the lines only
  // dashed ones count, so grid lines, ticks, axes and solid measurement cuts are ignored. Bands
  // and areas are never obstacles.
  for (const FigurePolyline &curve : figure.polylines) {
    obstacles.curves.push_back(&curve);
  }
  for (const FigureLine &line : figure.lines) {
    if (line.stroke.dashed) {
      obstacles.lines.push_back(line);
    }
  }
  for (const FigureText &label : figure.texts) {
    obstacles.labels.push_back(box_of(label));
  }
  return obstacles;
}

// The first place, in the order given, where the label stays inside the plot
// and covers nothing; the first place when none is free.
void place_label(Figure &figure, Obstacles &obstacles, const Plot &plot,
                 const std::vector<FigureText> &places) {
  // places must not be empty. When every place is taken the first one is used anyway, even over
  // ink. The chosen box joins the obstacles so later labels avoid it.
  const FigureText *chosen = &places.front();
  for (const FigureText &place : places) {
    const Box box = box_of(place);
    if (inside(box, plot) && !obstacles.hit(box)) {
      chosen = &place;
      break;
    }
  }
  obstacles.labels.push_back(box_of(*chosen));
  figure.texts.push_back(*chosen);
}

FigureLine threshold_line(const Plot &plot, double volts) {
  const FigurePoint from = plot.at(0, volts);
  // Dashed grey, from the volt axis at that level to the right edge of the frame.
  return {from, {plot.right(), from.y}, {kThreshold, 1, true}};
}

// A threshold's label lies along its line: above it at its right end, else in
// the middle, else at its left end; else below it in the same order.
void label_threshold(Figure &figure, Obstacles &obstacles, const Plot &plot, double y,
                     const std::string &label) {
  // A baseline 4 units above the line keeps the text clear of it. 14 below clears it for 12-point
  // text. The offset of 6 from the left keeps the text off the volt axis.
  const double above = y - 4, below = y + 14, middle = (plot.left() + plot.right()) / 2;
  place_label(figure, obstacles, plot,
              {text({plot.right() - 4, above}, label, kThreshold, TextAnchor::end),
               text({middle, above}, label, kThreshold, TextAnchor::middle),
               text({plot.left() + 6, above}, label, kThreshold, TextAnchor::start),
               text({plot.right() - 4, below}, label, kThreshold, TextAnchor::end),
               text({middle, below}, label, kThreshold, TextAnchor::middle),
               text({plot.left() + 6, below}, label, kThreshold, TextAnchor::start)});
}

// The gate's label beside its line, right of it where it fits, else left of
// it, as high in the plot as it finds room.
void label_gate(Figure &figure, Obstacles &obstacles, const Plot &plot, double x) {
  std::vector<FigureText> places;
  // At each height the right side is tried before the left, and every higher spot before any lower
  // one.
  for (const double y : {plot.top() + 12, plot.top() + 26, plot.top() + 40}) {
    places.push_back(text({x + 4, y}, "Note relâchée", kGate, TextAnchor::start));
    places.push_back(text({x - 4, y}, "Note relâchée", kGate, TextAnchor::end));
  }
  place_label(figure, obstacles, plot, places);
}

} // namespace

Figure envelope_figure(const Envelope &envelope, double width, double height) {
  Figure figure{width, height, kFigurePaper, {}, {}, {}, {}, {}};
  const Plot plot(width, height, envelope.duration, envelope.vcc);
  axes(figure, plot, envelope);
  const FigureLine upper = threshold_line(plot, envelope.threshold);
  const FigureLine lower = threshold_line(plot, envelope.trigger);
  figure.lines.push_back(upper);
  figure.lines.push_back(lower);
  // The gate line stands at the instant the note is released.
  const FigurePoint gate = plot.at(envelope.gate, 0);
  const FigureLine gate_line{{gate.x, plot.top()}, {gate.x, plot.bottom()}, {kGate, 1, true}};
  figure.lines.push_back(gate_line);
  // at_max goes first, so polylines[0] is the maximum curve and [1] the minimum; the Obstacles
  // just below relies on those two indices.
  figure.polylines.push_back(curve(plot, envelope.at_max, kAtMax));
  figure.polylines.push_back(curve(plot, envelope.at_min, kAtMin));

  // Labels where they fit: none crosses a curve, a line or another label.
  Obstacles obstacles{{&figure.polylines[0], &figure.polylines[1]}, {gate_line, lower}, {}};
  // Each threshold label must avoid the gate and the other threshold line, but not its own line,
  // which it runs along. The lower label also avoids the upper label's box, which place_label has
  // recorded.
  label_threshold(figure, obstacles, plot, upper.from.y,
                  "Seuil 2/3 Vcc = " + format_volts(envelope.threshold));
  obstacles.lines = {gate_line, upper};
  label_threshold(figure, obstacles, plot, lower.from.y,
                  "Seuil 1/3 Vcc = " + format_volts(envelope.trigger));
  // The gate label avoids both thresholds but not its own vertical line, which it stands beside.
  obstacles.lines = {upper, lower};
  label_gate(figure, obstacles, plot, gate.x);

  // The title and the two setting legends are placed at fixed spots without any check. Later
  // overlays still avoid them, because obstacles_in counts every text.
  figure.texts.push_back(text({plot.left(), 20},
                              "Enveloppe ADSR, note tenue " + format_seconds(envelope.gate),
                              kFigureInk, TextAnchor::start));
  figure.texts.push_back(text({plot.right(), 14}, "Potards au minimum", kAtMin, TextAnchor::end));
  figure.texts.push_back(text({plot.right(), 28}, "Potards au maximum", kAtMax, TextAnchor::end));
  return figure;
}

void overlay_curves(Figure &figure, const Envelope &envelope,
                    const std::vector<EnvelopePoint> &at_min,
                    const std::vector<EnvelopePoint> &at_max, const std::string &legend) {
  const Plot plot(figure.width, figure.height, envelope.duration, envelope.vcc);
  // Points past the plotted duration are dropped so the dashed curves end at the frame. The legend
  // sits at top + 14, under the title, without any placement check.
  for (const auto &[points, colour] : {std::pair{&at_max, kAtMax}, std::pair{&at_min, kAtMin}}) {
    FigurePolyline line{{}, {colour, 2, true}};
    for (const EnvelopePoint &point : *points) {
      if (point.seconds <= envelope.duration) {
        line.points.push_back(plot.at(point.seconds, point.volts));
      }
    }
    figure.polylines.push_back(std::move(line));
  }
  figure.texts.push_back(
      text({plot.left() + 6, plot.top() + 14}, legend, kFigureInk, TextAnchor::start));
}

void overlay_simulation(Figure &figure, const Envelope &envelope,
                        const std::vector<EnvelopePoint> &at_min,
                        const std::vector<EnvelopePoint> &at_max, const TimerModel &model) {
  // The legend names the simulator and carries the model's own description.
  overlay_curves(figure, envelope, at_min, at_max,
                 "Tirets : simulation ngspice, " + std::string(model.description));
}

void overlay_measurement(Figure &figure, const Envelope &envelope,
                         const std::vector<EnvelopePoint> &measured,
                         const std::vector<EnvelopePoint> &fitted, const std::vector<double> &cuts,
                         const std::string &legend) {
  // A measurement's own colour, apart from both settings' and the keyboard's.
  constexpr Colour kMeasured{130, 50, 170}, kFitted{60, 20, 80};
  // Points outside 0..duration are dropped and volts are clamped to 0..Vcc, so noisy samples stay
  // in the frame. The thin fitted curve is drawn after the 3-wide measured one, so it lies on top.
  const Plot plot(figure.width, figure.height, envelope.duration, envelope.vcc);
  const auto polyline = [&](const std::vector<EnvelopePoint> &points, Stroke stroke) {
    FigurePolyline line{{}, stroke};
    for (const EnvelopePoint &point : points) {
      if (point.seconds >= 0 && point.seconds <= envelope.duration) {
        line.points.push_back(plot.at(point.seconds, std::clamp(point.volts, 0.0, envelope.vcc)));
      }
    }
    figure.polylines.push_back(std::move(line));
  };
  polyline(measured, {kMeasured, 3, false});
  polyline(fitted, {kFitted, 1, false});
  for (const double seconds : cuts) {
    if (seconds >= 0 && seconds <= envelope.duration) {
      const FigurePoint foot = plot.at(seconds, 0);
      // Each cut is a solid 10-unit tick rising from the time axis. Being solid, later calls to
      // obstacles_in ignore it.
      figure.lines.push_back({foot, {foot.x, foot.y - 10}, {kFitted, 2, false}});
    }
  }
  figure.texts.push_back(
      text({plot.left() + 6, plot.top() + 30}, legend, kMeasured, TextAnchor::start));
}

void overlay_requirements(Figure &figure, const Envelope &envelope, const DesignSheet &sheet) {
  const Plot plot(figure.width, figure.height, envelope.duration, envelope.vcc);
  struct Target {
    const char *word;
    double from_s, to_s, low_v, high_v;
    Colour fill, ink;
  };
  // A strip as tall as a thirtieth of Vcc around a level the curves reach.
  const double strip = envelope.vcc / 30;
  // The decay ends between the shortest attack plus the shortest decay and the
  // longest of both; the level holds from then to the note's end.
  const double decay_from = sheet.attack_min + sheet.decay_min;
  const double decay_end = sheet.attack_max + sheet.decay_max;
  const Target targets[] = {
      {"attaque",
       sheet.attack_min,
       sheet.attack_max,
       envelope.threshold - strip,
       envelope.threshold + strip,
       {214, 238, 214},
       {40, 120, 40}},
      {"décroissance",
       decay_from,
       decay_end,
       sheet.sustain_min,
       sheet.sustain_max,
       {246, 234, 204},
       {150, 100, 0}},
      {"maintien",
       decay_end,
       envelope.gate,
       sheet.sustain_min,
       sheet.sustain_max,
       {218, 230, 248},
       {40, 80, 170}},
      {"relâche",
       envelope.gate + sheet.release_min,
       envelope.gate + sheet.release_max,
       0,
       strip,
       {234, 222, 244},
       {110, 50, 150}},
  };

  // Each window named in its colour where the name covers nothing that is
  // drawn already: above it, inside it, or below it.
  Obstacles obstacles = obstacles_in(figure);
  // The legend goes at top + 28, or at top + 42 when the first spot is taken; when both are taken
  // it falls back to top + 28.
  place_label(
      figure, obstacles, plot,
      {text({plot.left() + 6, plot.top() + 28}, kRequirementsLegend, kFigureInk, TextAnchor::start),
       text({plot.left() + 6, plot.top() + 42}, kRequirementsLegend, kFigureInk,
            TextAnchor::start)});
  for (const Target &target : targets) {
    // Clipped to the plot: a window may run past the time the plot shows.
    const double from = std::clamp(target.from_s, 0.0, envelope.duration);
    const double to = std::clamp(target.to_s, 0.0, envelope.duration);
    if (to <= from || target.high_v <= target.low_v) {
      continue;
    }
    // The levels are clamped to 0..Vcc so the band never leaves the frame vertically.
    const FigurePoint top_left = plot.at(from, std::min(target.high_v, envelope.vcc));
    const FigurePoint bottom_right = plot.at(to, std::max(target.low_v, 0.0));
    // Bands never become obstacles, so a later window's label may sit on an earlier pale band.
    figure.bands.push_back({top_left, bottom_right, target.fill});
    const double middle = (top_left.x + bottom_right.x) / 2;
    std::vector<FigureText> places;
    // Twelve places. Just above the band (centred, left-aligned, then right-aligned), then inside
    // under its top, then below its bottom, then higher above it.
    for (const double y : {top_left.y - 4, top_left.y + 14, bottom_right.y + 14, top_left.y - 18}) {
      for (const auto &[x, anchor] :
           {std::pair{middle, TextAnchor::middle}, std::pair{top_left.x + 4, TextAnchor::start},
            std::pair{bottom_right.x - 4, TextAnchor::end}}) {
        places.push_back(text({x, y}, target.word, target.ink, anchor));
      }
    }
    place_label(figure, obstacles, plot, places);
  }
}

std::string build_spread_legend(const EnvelopeSpread &spread) {
  // The count comes from spread.builds; the header declares that envelope_words repeats this text
  // while the bands are shown.
  return "Bandes : 5 à 95 % de " + std::to_string(spread.builds) + " montages tirés au sort";
}

void overlay_build_spread(Figure &figure, const Envelope &envelope, const EnvelopeSpread &spread) {
  const Plot plot(figure.width, figure.height, envelope.duration, envelope.vcc);
  constexpr double kOpacity = 0.22;
  for (const auto &[band, colour] :
       {std::pair{&spread.at_max, kAtMax}, std::pair{&spread.at_min, kAtMin}}) {
    // The outline runs forward along the high edge and back along the low one, so a single polygon
    // encloses the band between the percentiles.
    FigureArea area{{}, colour, kOpacity};
    for (const EnvelopePoint &point : band->high) {
      area.outline.push_back(plot.at(point.seconds, point.volts));
    }
    for (auto point = band->low.rbegin(); point != band->low.rend(); ++point) {
      area.outline.push_back(plot.at(point->seconds, point->volts));
    }
    figure.areas.push_back(std::move(area));
  }
  Obstacles obstacles = obstacles_in(figure);
  const std::string legend = build_spread_legend(spread);
  std::vector<FigureText> places;
  // Tried lower first (top + 42, 56, 70) to clear the legends at top + 14 and 30; top + 28 is last
  // and is the fallback.
  for (const double y : {plot.top() + 42, plot.top() + 56, plot.top() + 70, plot.top() + 28}) {
    places.push_back(text({plot.left() + 6, y}, legend, kFigureInk, TextAnchor::start));
  }
  place_label(figure, obstacles, plot, places);
}

namespace {
// One setting's curve in words, as measured off the curve itself.
std::string curve_words(const char *setting, const EnvelopeCurve &curve, const Envelope &envelope) {
  // Each stage measure_stages cannot find is left out of the sentence. A missing attack is worded
  // as the note ending before the attack's end, and the sentence then goes on with any stages that
  // were found.
  const MeasuredStages stages = measure_stages(curve.points, envelope.gate, envelope.threshold);
  std::string words = std::string(setting) + " : ";
  words += stages.attack ? "attaque " + format_seconds(*stages.attack)
                         : std::string("la note finit avant la fin de l'attaque");
  if (stages.decay) {
    words += ", décroissance " + format_seconds(*stages.decay);
  }
  if (stages.sustain) {
    words += ", maintien à " + format_volts(*stages.sustain);
  }
  if (stages.release) {
    words += ", relâche " + format_seconds(*stages.release);
  }
  return words + ".";
}
} // namespace

std::string envelope_words(const Envelope &envelope) {
  // The minimum setting is described before the maximum one, each ending with a full stop.
  return "Note tenue " + format_seconds(envelope.gate) + ". " +
         curve_words("Potards au minimum", envelope.at_min, envelope) + " " +
         curve_words("Potards au maximum", envelope.at_max, envelope);
}

Figure no_curve_figure(double width, double height, const std::string &reason) {
  Figure figure{width, height, kFigurePaper, {}, {}, {}, {}, {}};
  constexpr double kMargin = 16, kTitleSize = 16, kLineHeight = kTextSize * 1.5;
  // The reason, broken into lines between words to fit the width; French
  // punctuation keeps to its word (« Générer !!! », never a line opening on
  // "»" or "!").
  std::vector<std::string> words;
  // Splits on single spaces and skips the empty words that doubled spaces leave. A word made only
  // of ! ? : ; or starting with » is glued to the word before it, and the word after « is glued to
  // «. Example: "Cliquez « Générer » !" gives the two units "Cliquez" and "« Générer » !". A
  // closing word at the very start stands alone.
  bool glue_next = false;
  for (std::size_t start = 0; start < reason.size();) {
    std::size_t end = reason.find(' ', start);
    if (end == std::string::npos) {
      end = reason.size();
    }
    const std::string word = reason.substr(start, end - start);
    start = end + 1;
    if (word.empty()) {
      continue;
    }
    const bool closing = word.find_first_not_of("!?:;") == std::string::npos || word == "»" ||
                         word.rfind("»", 0) == 0;
    if ((closing || glue_next) && !words.empty()) {
      words.back() += " " + word;
    } else {
      words.push_back(word);
    }
    glue_next = word == "«";
  }
  std::vector<std::string> lines{""};
  // Greedy filling: a unit joins the current line while the estimated width stays within the
  // margins. A unit wider than that still gets a line of its own, because an empty line always
  // takes its first unit.
  for (const std::string &word : words) {
    const std::string longer = lines.back().empty() ? word : lines.back() + " " + word;
    if (!lines.back().empty() && estimated_text_width(longer, kTextSize) > width - 2 * kMargin) {
      lines.push_back(word);
    } else {
      lines.back() = longer;
    }
  }
  // The block is centred vertically but its title never rises above margin + title size. Example:
  // height 200 with 3 lines gives block 28.8 + 54 = 82.8 and y = max(32, 74.6) = 74.6.
  const double block = kTitleSize * 1.8 + double(lines.size()) * kLineHeight;
  double y = std::max(kMargin + kTitleSize, (height - block) / 2 + kTitleSize);
  figure.texts.push_back({{width / 2, y},
                          "Pas de courbe à tracer",
                          kFigureInk,
                          TextAnchor::middle,
                          kTitleSize,
                          false});
  y += kTitleSize * 1.8;
  for (const std::string &line : lines) {
    figure.texts.push_back(text({width / 2, y}, line, kThreshold, TextAnchor::middle));
    y += kLineHeight;
  }
  return figure;
}

void mark_note_place(Figure &figure, const Envelope &envelope, double seconds, double volts,
                     bool at_max) {
  const Plot plot(figure.width, figure.height, envelope.duration, envelope.vcc);
  const Colour colour = at_max ? kAtMax : kAtMin;
  const FigurePoint place = plot.at(seconds, volts);
  // A solid full-height line at the note's time and a 12-wide, 4-thick bar at its voltage. Solid
  // lines are ignored by obstacles_in.
  figure.lines.push_back({{place.x, plot.top()}, {place.x, plot.bottom()}, {colour, 1, false}});
  figure.lines.push_back({{place.x - 6, place.y}, {place.x + 6, place.y}, {colour, 4, false}});
}

void mark_key_place(Figure &figure, const Envelope &envelope, double seconds, double volts) {
  const Plot plot(figure.width, figure.height, envelope.duration, envelope.vcc);
  // The time is clamped so a key held past the plotted duration sits on the right edge; the
  // voltage is not clamped. The two dashed guides reach the point from the top of the frame and
  // from the volt axis.
  const FigurePoint place = plot.at(std::min(seconds, envelope.duration), volts);
  figure.lines.push_back({{place.x, plot.top()}, {place.x, plot.bottom()}, {kKey, 1, true}});
  figure.lines.push_back({{plot.left(), place.y}, {place.x + 6, place.y}, {kKey, 1, true}});
  figure.lines.push_back({{place.x - 6, place.y}, {place.x + 6, place.y}, {kKey, 4, false}});
}
