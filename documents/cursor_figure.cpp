#include "documents/cursor_figure.h"

#include <algorithm>

#include "engine/stage_definitions.h"
#include "engine/stage_measure.h"

namespace {

constexpr Colour kCurve{210, 40, 30}; // the envelope plot's colour at full travel
constexpr Colour kGate{40, 140, 60};
constexpr Colour kCursor{0, 90, 200};
constexpr Colour kSpan{32, 32, 32};
constexpr double kText = 13;
constexpr double kLeft = 16, kRight = 16, kTop = 22, kGateHeight = 22, kFoot = 26;

struct Place {
  double width, height, duration, top_volts;
  double x(double seconds) const { return kLeft + seconds / duration * (width - kLeft - kRight); }
  // The curve above, the gate in a strip of its own under it.
  double y(double volts) const {
    return kTop + (1 - volts / top_volts) * (height - kTop - kFoot - kGateHeight - 10);
  }
  double gate_low() const { return height - kFoot; }
  double gate_high() const { return gate_low() - kGateHeight; }
};

void text(Figure &figure, FigurePoint at, std::string words, Colour colour,
          TextAnchor anchor = TextAnchor::middle) {
  figure.texts.push_back({at, std::move(words), colour, anchor, kText, false});
}

// A time cursor, from under the spans' names down through the gate.
void cursor(Figure &figure, const Place &place, double seconds) {
  figure.lines.push_back(
      {{place.x(seconds), kTop}, {place.x(seconds), place.gate_low()}, {kCursor, 1.2, true}});
}

// A span between two cursors: a line with a tick at each end, its name above.
void span(Figure &figure, const Place &place, double from, double to, double y,
          const std::string &name) {
  const double a = place.x(from), b = place.x(to);
  figure.lines.push_back({{a, y}, {b, y}, {kSpan, 1.5, false}});
  for (const double end : {a, b}) {
    figure.lines.push_back({{end, y - 5}, {end, y + 5}, {kSpan, 1.5, false}});
  }
  text(figure, {(a + b) / 2, y - 9}, name, kSpan);
}

// A short level cursor where a fall is half-way down, up to its time cursor.
void half_way(Figure &figure, const Place &place, double from, double to, double volts) {
  const double y = place.y(volts);
  figure.lines.push_back({{place.x(from), y}, {place.x(to) + 24, y}, {kCursor, 1.2, true}});
  text(figure, {place.x(to) + 28, y + 4}, "½", kCursor, TextAnchor::start);
}

} // namespace

Figure cursor_figure(const Envelope &envelope, double width, double height) {
  const EnvelopeCurve &curve = envelope.at_max;
  const MeasuredStages read = measure_stages(curve.points, envelope.gate, envelope.threshold);
  // Past the release's cursor, a little of the tail, no more.
  const double release_cursor =
      envelope.gate + read.release.value_or(0) / kFiveTimeConstantsPerHalfLife;
  const double duration = std::min(envelope.duration, release_cursor + 0.25 * envelope.gate);
  const Place place{width, height, duration, envelope.vcc};
  Figure figure{width, height, kFigurePaper, {}, {}, {}, {}, {}};

  FigurePolyline line{{}, {kCurve, 2.2, false}};
  for (const EnvelopePoint &point : curve.points) {
    if (point.seconds <= duration) {
      line.points.push_back({place.x(point.seconds), place.y(point.volts)});
    }
  }
  figure.polylines.push_back(std::move(line));
  figure.lines.push_back({{kLeft, place.y(0)}, {width - kRight, place.y(0)}, {kSpan, 1, false}});
  // The gate: high from the key's press to its release.
  figure.polylines.push_back({{{kLeft, place.gate_low()},
                               {place.x(0), place.gate_high()},
                               {place.x(envelope.gate), place.gate_high()},
                               {place.x(envelope.gate), place.gate_low()},
                               {width - kRight, place.gate_low()}},
                              {kGate, 1.8, false}});
  text(figure, {place.x(0) + 6, place.gate_low() - 6}, "gate", kGate, TextAnchor::start);

  if (!read.attack || !read.decay || !read.sustain || !read.release) {
    return figure; // a curve that never peaks: no cursor to show
  }
  const double peak = *read.attack;
  const double decay_cursor = peak + *read.decay / kFiveTimeConstantsPerHalfLife;
  for (const double seconds : {0.0, peak, decay_cursor, envelope.gate, release_cursor}) {
    cursor(figure, place, seconds);
  }
  // The sustain: a level cursor at the note's end, and its height from 0 V.
  const double level = place.y(*read.sustain);
  figure.lines.push_back({{place.x(peak), level}, {width - kRight, level}, {kCursor, 1.2, true}});
  const double sustain_x = place.x(envelope.gate) - 10;
  figure.lines.push_back({{sustain_x, level}, {sustain_x, place.y(0)}, {kSpan, 1.5, false}});
  text(figure, {sustain_x - 6, (level + place.y(0)) / 2}, "sustain", kSpan, TextAnchor::end);

  const double high = kTop + 6;
  span(figure, place, 0, peak, high + 18, "attack");
  span(figure, place, peak, decay_cursor, high, "decay : ½ descente");
  span(figure, place, envelope.gate, release_cursor, high, "release : ½ descente");
  // Where each fall is half-way: the level the second cursor is put at.
  const double peak_volts = envelope.threshold;
  half_way(figure, place, peak, decay_cursor, (peak_volts + *read.sustain) / 2);
  half_way(figure, place, envelope.gate, release_cursor, *read.sustain / 2);
  return figure;
}
