/*
 * Turns an Envelope into a Figure: axes with round ticks, grey dashed lines at the 555's two
 * thresholds, a green dashed line where the key is released, the red maximum curve, the blue
 * minimum curve, a title and a legend. Plot maps seconds and volts to pixels inside fixed margins,
 * from 0 to the envelope's duration and from 0 V to Vcc. The overlays and marks rebuild that Plot
 * from the figure's own size, so what they add lands on the same axes only when they are given the
 * envelope that envelope_figure drew.
 */
#include "envelope_figure.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engineering_text.h"

namespace {

constexpr Colour kBackground{255, 255, 255};
constexpr Colour kInk{32, 32, 32};
constexpr Colour kGrid{220, 220, 220};
constexpr Colour kThreshold{128, 128, 128};
constexpr Colour kAtMin{0, 90, 200};
constexpr Colour kAtMax{210, 40, 30};
constexpr Colour kGate{40, 140, 60};
constexpr Colour kKey{230, 120, 20};

// Margins in pixels around the plotting area: the left one holds the volt labels and the vertical
// title, the bottom one the time labels and the axis title, and the top one the title and the
// legend lines at 14 and 28.
constexpr double kLeft = 58, kRight = 20, kTop = 34, kBottom = 46;
constexpr double kTextSize = 12;

// A step of 1, 2 or 5 times a power of ten that cuts `span` into at most
// `count` parts.
double tick_step(double span, int count) {
  // With span 0.7 and count 8, rough is 0.0875 and power is 0.01; 1, 2 and 5 times 0.01 fall
  // short, so the step is 0.1, which gives seven parts.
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

  // x runs from the left margin at 0 s to the right edge at duration. y is flipped, with 0 V on
  // the bottom margin and top_volts on the top one. With width 1000 and duration 2 s, 1 s falls at
  // 58 + 0.5 × 922 = 519.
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
  const double time_step = tick_step(envelope.duration, 8);
  // The 1e-9 slack keeps the last tick when the product rounds just above the end, as 3 × 0.1
  // gives 0.30000000000000004 against 0.3.
  for (int i = 0; i * time_step <= envelope.duration * (1 + 1e-9); ++i) {
    const double t = i * time_step;
    const FigurePoint foot = plot.at(t, 0);
    figure.lines.push_back({{foot.x, plot.top()}, {foot.x, plot.bottom()}, {kGrid, 1, false}});
    figure.lines.push_back({foot, {foot.x, foot.y + 4}, {kInk, 1, false}});
    figure.texts.push_back(
        text({foot.x, foot.y + 17}, format_decimal(t, 3), kInk, TextAnchor::middle));
  }
  // The volt axis ends at Vcc, the same top the Plot was built with, so the top tick sits on the
  // upper margin.
  const double top_volts = envelope.vcc;
  const double volt_step = tick_step(top_volts, 6);
  for (int i = 0; i * volt_step <= top_volts * (1 + 1e-9); ++i) {
    const double v = i * volt_step;
    const FigurePoint side = plot.at(0, v);
    figure.lines.push_back({side, {plot.right(), side.y}, {kGrid, 1, false}});
    figure.lines.push_back({{side.x - 4, side.y}, side, {kInk, 1, false}});
    // Labels are right-aligned 7 pixels left of the axis and 4 pixels lower, so they sit level
    // with their grid line.
    figure.texts.push_back(
        text({side.x - 7, side.y + 4}, format_decimal(v, 3), kInk, TextAnchor::end));
  }
  figure.lines.push_back(
      {{plot.left(), plot.bottom()}, {plot.right(), plot.bottom()}, {kInk, 1, false}});
  figure.lines.push_back(
      {{plot.left(), plot.top()}, {plot.left(), plot.bottom()}, {kInk, 1, false}});
  figure.texts.push_back(text({(plot.left() + plot.right()) / 2, plot.bottom() + 36}, "Temps (s)",
                              kInk, TextAnchor::middle));
  figure.texts.push_back(
      text({16, (plot.top() + plot.bottom()) / 2}, "Tension (V)", kInk, TextAnchor::middle, true));
}

void threshold(Figure &figure, const Plot &plot, const Envelope &envelope, double volts,
               const std::string &label) {
  const FigurePoint from = plot.at(0, volts);
  // A dashed grey line across the whole plot at the given voltage, labelled just above its right
  // end.
  figure.lines.push_back({from, {plot.right(), from.y}, {kThreshold, 1, true}});
  figure.texts.push_back(text({plot.right() - 4, from.y - 4}, label, kThreshold, TextAnchor::end));
  (void)envelope;
}

} // namespace

Figure envelope_figure(const Envelope &envelope, double width, double height) {
  Figure figure{width, height, kBackground, {}, {}, {}};
  const Plot plot(width, height, envelope.duration, envelope.vcc);
  axes(figure, plot, envelope);
  threshold(figure, plot, envelope, envelope.threshold,
            "Seuil 2/3 Vcc = " + format_volts(envelope.threshold));
  threshold(figure, plot, envelope, envelope.trigger,
            "Seuil 1/3 Vcc = " + format_volts(envelope.trigger));

  // The gate's end on the time axis, with its label just right of the line near the top.
  const FigurePoint gate = plot.at(envelope.gate, 0);
  figure.lines.push_back({{gate.x, plot.top()}, {gate.x, plot.bottom()}, {kGate, 1, true}});
  figure.texts.push_back(
      text({gate.x + 4, plot.top() + 12}, "Note relâchée", kGate, TextAnchor::start));

  // The maximum curve is pushed before the minimum one, and overlay_curves keeps the same order.
  figure.polylines.push_back(curve(plot, envelope.at_max, kAtMax));
  figure.polylines.push_back(curve(plot, envelope.at_min, kAtMin));

  figure.texts.push_back(text({plot.left(), 20},
                              "Enveloppe ADSR, note tenue " + format_seconds(envelope.gate), kInk,
                              TextAnchor::start));
  figure.texts.push_back(text({plot.right(), 14}, "Potards au minimum", kAtMin, TextAnchor::end));
  figure.texts.push_back(text({plot.right(), 28}, "Potards au maximum", kAtMax, TextAnchor::end));
  return figure;
}

// Adds two dashed polylines over a figure made by envelope_figure, with a legend in the plot's
// top-left corner. Points later than duration are dropped so the lines stop at the right edge.
// Voltages are not limited, and the points need not share the nominal curves' instants.
void overlay_curves(Figure &figure, const Envelope &envelope,
                    const std::vector<EnvelopePoint> &at_min,
                    const std::vector<EnvelopePoint> &at_max, const std::string &legend) {
  const Plot plot(figure.width, figure.height, envelope.duration, envelope.vcc);
  for (const auto &[points, colour] : {std::pair{&at_max, kAtMax}, std::pair{&at_min, kAtMin}}) {
    FigurePolyline line{{}, {colour, 2, true}};
    for (const EnvelopePoint &point : *points) {
      if (point.seconds <= envelope.duration) {
        line.points.push_back(plot.at(point.seconds, point.volts));
      }
    }
    figure.polylines.push_back(std::move(line));
  }
  figure.texts.push_back(text({plot.left() + 6, plot.top() + 14}, legend, kInk, TextAnchor::start));
}

void overlay_simulation(Figure &figure, const Envelope &envelope,
                        const std::vector<EnvelopePoint> &at_min,
                        const std::vector<EnvelopePoint> &at_max, const TimerModel &model) {
  overlay_curves(figure, envelope, at_min, at_max,
                 "Tirets : simulation ngspice, " + std::string(model.description));
}

void mark_note_place(Figure &figure, const Envelope &envelope, double seconds, double volts,
                     bool at_max) {
  // A solid vertical line at the instant in the setting's colour, and a short thick stroke, 12
  // pixels wide, at the voltage.
  const Plot plot(figure.width, figure.height, envelope.duration, envelope.vcc);
  const Colour colour = at_max ? kAtMax : kAtMin;
  const FigurePoint place = plot.at(seconds, volts);
  figure.lines.push_back({{place.x, plot.top()}, {place.x, plot.bottom()}, {colour, 1, false}});
  figure.lines.push_back({{place.x - 6, place.y}, {place.x + 6, place.y}, {colour, 4, false}});
}

void mark_key_place(Figure &figure, const Envelope &envelope, double seconds, double volts) {
  const Plot plot(figure.width, figure.height, envelope.duration, envelope.vcc);
  // An instant beyond the plotted span is drawn on the right edge, while the voltage is not
  // limited. Dashed guides lead to the point from the top and from the volt axis.
  const FigurePoint place = plot.at(std::min(seconds, envelope.duration), volts);
  figure.lines.push_back({{place.x, plot.top()}, {place.x, plot.bottom()}, {kKey, 1, true}});
  figure.lines.push_back({{plot.left(), place.y}, {place.x + 6, place.y}, {kKey, 1, true}});
  figure.lines.push_back({{place.x - 6, place.y}, {place.x + 6, place.y}, {kKey, 4, false}});
}
