#include "engine/stage_measure.h"

#include <algorithm>

#include "engine/stage_definitions.h"

namespace {

using Points = std::vector<EnvelopePoint>;

// How close to its threshold a simulated 555 may turn round: its comparator
// and flip-flop take a few microseconds, C's last sample before may be that
// much short.
constexpr double kTurnNearThreshold = 0.98;

double value_at(const Points &curve, double t) {
  for (std::size_t i = 1; i < curve.size(); ++i) {
    if (curve[i].seconds >= t) {
      const EnvelopePoint &a = curve[i - 1], &b = curve[i];
      const double span = b.seconds - a.seconds;
      return span > 0 ? a.volts + (t - a.seconds) / span * (b.volts - a.volts) : b.volts;
    }
  }
  return curve.empty() ? 0 : curve.back().volts;
}

// The first time after `from` the curve is at or below `level`,
// interpolated between samples.
std::optional<double> time_down_to(const Points &curve, double from, double level) {
  for (std::size_t i = 1; i < curve.size(); ++i) {
    const EnvelopePoint &a = curve[i - 1], &b = curve[i];
    if (b.seconds <= from || b.volts > level) {
      continue;
    }
    if (a.volts <= level) {
      return std::max(from, a.seconds);
    }
    return std::max(from,
                    a.seconds + (a.volts - level) / (a.volts - b.volts) * (b.seconds - a.seconds));
  }
  return std::nullopt;
}

// A fall from `from` (at `top`) towards `to`, its figure by the definitions.
std::optional<double> fall_figure(const Points &curve, double from, double top, double to) {
  const std::optional<double> timed = time_down_to(curve, from, top - kFallTimedShare * (top - to));
  if (!timed) {
    return std::nullopt;
  }
  return (*timed - from) * kFiveTimeConstantsPerHalfLife;
}

// The attack ends as the curve reaches the threshold; the 555 may turn round
// between two samples, so the last rising stretch is carried on to it, no
// further than the turn.
std::optional<double> attack_end(const Points &curve, double gate, double threshold) {
  for (std::size_t i = 1; i < curve.size() && curve[i].seconds <= gate; ++i) {
    const EnvelopePoint &a = curve[i - 1], &b = curve[i];
    // The 555 turns round at its threshold only: a wiggle at the start is
    // no peak.
    const bool turned = b.volts < a.volts && i >= 2 && a.volts > curve[i - 2].volts &&
                        a.volts > kTurnNearThreshold * threshold;
    if (b.volts >= threshold || turned) {
      const EnvelopePoint &p = turned ? curve[i - 2] : a;
      const EnvelopePoint &q = turned ? a : b;
      if (q.volts <= p.volts) {
        return q.seconds;
      }
      const double reached =
          p.seconds + (threshold - p.volts) / (q.volts - p.volts) * (q.seconds - p.seconds);
      // Turned round before b: the peak lies between a and b, wherever a
      // stretch too flat to tell would carry it.
      return turned ? std::clamp(reached, a.seconds, b.seconds) : reached;
    }
  }
  return std::nullopt;
}

} // namespace

MeasuredStages measure_stages(const Points &curve, double gate, double threshold) {
  MeasuredStages measured;
  if (curve.size() < 4) {
    return measured;
  }
  measured.attack = attack_end(curve, gate, threshold);
  const double released_from = value_at(curve, gate);
  if (measured.attack && *measured.attack < gate) {
    measured.sustain = released_from;
    measured.decay =
        fall_figure(curve, *measured.attack, value_at(curve, *measured.attack), released_from);
  }
  measured.release = fall_figure(curve, gate, released_from, 0);
  if (measured.release && gate + *measured.release <= curve.back().seconds) {
    measured.release_end_level = value_at(curve, gate + *measured.release);
  }
  return measured;
}
