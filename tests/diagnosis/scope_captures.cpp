#include "tests/diagnosis/scope_captures.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

double level_at(const std::vector<EnvelopePoint> &curve, double t) {
  if (t <= curve.front().seconds) {
    return curve.front().volts;
  }
  const auto after =
      std::lower_bound(curve.begin(), curve.end(), t,
                       [](const EnvelopePoint &p, double s) { return p.seconds < s; });
  if (after == curve.end()) {
    return curve.back().volts;
  }
  const EnvelopePoint &b = *after, &a = *(after - 1);
  return a.volts + (b.volts - a.volts) * (t - a.seconds) / (b.seconds - a.seconds);
}

std::string decimal_comma(std::string text) {
  std::replace(text.begin(), text.end(), '.', ',');
  return text;
}

} // namespace

std::string scope_capture(const std::vector<EnvelopePoint> &curve, double gate, double vcc,
                          const ScopeSettings &scope, std::mt19937_64 &random) {
  const double span = curve.back().seconds / (1 - scope.pre_trigger);
  const double start = -scope.pre_trigger * span;
  const double interval = span / scope.points;
  // The screen's eight divisions in 256 steps, from its bottom division.
  const double step = 8 * scope.volts_per_division / 256;
  const double bottom = -scope.volts_per_division;
  std::normal_distribution<double> noise(0, scope.noise_volts);
  const auto sampled = [&](double volts) {
    const double code = std::round((volts + scope.offset_volts + noise(random) - bottom) / step);
    return bottom + std::clamp(code, 0.0, 255.0) * step;
  };
  std::string text;
  char row[160];
  switch (scope.layout) {
  case ScopeLayout::rigol:
    std::snprintf(row, sizeof row, "X,CH1,CH2,Start,Increment,\nSequence,Volt,Volt,%e,%e\n", start,
                  interval);
    text += row;
    break;
  case ScopeLayout::picoscope_fr:
    text += "Time;Channel A;Channel B\n(ms);(V);(V)\n\n";
    break;
  case ScopeLayout::spreadsheet_one:
    text += "Temps (s);Tension (V)\n";
    break;
  }
  for (int i = 0; i < scope.points; ++i) {
    const double t = start + i * interval;
    const double envelope = sampled(t < 0 ? curve.front().volts : level_at(curve, t));
    const double key = sampled(t >= 0 && t < gate ? vcc : 0);
    switch (scope.layout) {
    case ScopeLayout::rigol:
      std::snprintf(row, sizeof row, "%d,%.4e,%.4e,\n", i, envelope, key);
      text += row;
      break;
    case ScopeLayout::picoscope_fr:
      std::snprintf(row, sizeof row, "%.6f;%.4f;%.4f\n", t * 1e3, envelope, key);
      text += decimal_comma(row);
      break;
    case ScopeLayout::spreadsheet_one:
      std::snprintf(row, sizeof row, "%.7f;%.4f\n", t, envelope);
      text += decimal_comma(row);
      break;
    }
  }
  return text;
}
