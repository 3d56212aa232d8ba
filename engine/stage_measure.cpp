#include "engine/stage_measure.h"

#include <cmath>
#include <iterator>

#include "engine/formulas.h"

namespace {

using Points = std::vector<EnvelopePoint>;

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

// Where an exponential through three equally spaced points is heading
// (Aitken's extrapolation); the last point when they do not bend.
double settled_level(const Points &curve, double from, double to) {
  const double step = (to - from) / 2;
  const double v1 = value_at(curve, from), v2 = value_at(curve, from + step),
               v3 = value_at(curve, to);
  const double bend = v1 + v3 - 2 * v2;
  if (std::abs(bend) <= 1e-9 * (std::abs(v1) + std::abs(v3)) || (v3 - v2) * (v2 - v1) <= 0) {
    return v3;
  }
  return (v1 * v3 - v2 * v2) / bend;
}

// The first time after `from` the curve comes within `band` of `level`,
// interpolated between samples.
std::optional<double> time_within(const Points &curve, double from, double to, double level,
                                  double band) {
  for (std::size_t i = 1; i < curve.size() && curve[i - 1].seconds < to; ++i) {
    const EnvelopePoint &a = curve[i - 1], &b = curve[i];
    if (b.seconds <= from) {
      continue;
    }
    const double da = std::abs(a.volts - level), db = std::abs(b.volts - level);
    if (db <= band) {
      if (a.seconds < from || da <= db) {
        return b.seconds;
      }
      return a.seconds + (da - band) / (da - db) * (b.seconds - a.seconds);
    }
  }
  return std::nullopt;
}

// The attack ends as the curve reaches the threshold; the 555 may turn round
// between two samples, so the last rising stretch is carried on to it.
std::optional<double> attack_end(const Points &curve, double gate, double threshold) {
  for (std::size_t i = 1; i < curve.size() && curve[i].seconds <= gate; ++i) {
    const EnvelopePoint &a = curve[i - 1], &b = curve[i];
    const bool turned = b.volts < a.volts && i >= 2 && a.volts > curve[i - 2].volts;
    if (b.volts >= threshold || turned) {
      const EnvelopePoint &p = turned ? curve[i - 2] : a;
      const EnvelopePoint &q = turned ? a : b;
      if (q.volts <= p.volts) {
        return q.seconds;
      }
      return p.seconds + (threshold - p.volts) / (q.volts - p.volts) * (q.seconds - p.seconds);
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
  const double end = curve.back().seconds;
  measured.floor = settled_level(curve, gate + (end - gate) * 0.5, end);
  measured.attack = attack_end(curve, gate, threshold);
  double released_from = value_at(curve, gate);
  if (measured.attack) {
    const double top = value_at(curve, *measured.attack);
    const double sustain =
        settled_level(curve, *measured.attack + (gate - *measured.attack) * 0.4, gate);
    measured.sustain = sustain;
    const double band = kFiveTimeConstantsLeft * std::abs(top - sustain);
    if (auto reached = time_within(curve, *measured.attack, gate, sustain, band)) {
      measured.decay = *reached - *measured.attack;
    }
  }
  const double band = kFiveTimeConstantsLeft * std::abs(released_from - measured.floor);
  if (auto reached = time_within(curve, gate, end + 1, measured.floor, band)) {
    measured.release = *reached - gate;
  }
  return measured;
}
