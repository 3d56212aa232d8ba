/*
 * Draws builds with the tolerance analysis' generator and reads each build's voltage at both
 * potentiometer settings at the nominal curve's instants. Then, instant by instant, it takes the
 * 5th and 95th percentiles across the builds.
 */
#include "engine/envelope_spread.h"

#include <algorithm>

#include "engine/tolerance_builds.h"

using namespace tolerance_builds;

namespace {

// The at_min curve's instants serve both settings, so the two spreads share one time axis.
std::vector<double> instants(const EnvelopeCurve &curve) {
  std::vector<double> seconds;
  seconds.reserve(curve.points.size());
  for (const EnvelopePoint &point : curve.points) {
    seconds.push_back(point.seconds);
  }
  return seconds;
}

// volts[build][instant] → the percentiles at each instant.
CurveSpread spread_of(const std::vector<std::vector<double>> &volts,
                      const std::vector<double> &seconds) {
  CurveSpread spread;
  spread.low.reserve(seconds.size());
  spread.high.reserve(seconds.size());
  // Refilled at each instant with one voltage per build; each build's row has one entry per
  // instant, as volts_at gives.
  std::vector<double> at_instant(volts.size());
  for (std::size_t i = 0; i < seconds.size(); ++i) {
    for (std::size_t build = 0; build < volts.size(); ++build) {
      at_instant[build] = volts[build][i];
    }
    spread.low.push_back({seconds[i], nearest_rank_percentile(at_instant, 5)});
    spread.high.push_back({seconds[i], nearest_rank_percentile(at_instant, 95)});
  }
  return spread;
}

} // namespace

EnvelopeSpread envelope_spread(const DesignParts &parts, const ToleranceSettings &settings,
                               const Envelope &nominal) {
  // Zero or negative runs still give one build, and more than kSpreadBuilds are capped.
  const int builds = std::clamp(settings.runs, 1, kSpreadBuilds);
  const Bands band = bands(settings, parts.series);
  Generator generator(settings.seed);
  const std::vector<double> seconds = instants(nominal.at_min);
  std::vector<std::vector<double>> at_min, at_max;
  at_min.reserve(std::size_t(builds));
  at_max.reserve(std::size_t(builds));
  for (int run = 0; run < builds; ++run) {
    const BuildValues build = build_with(parts, generator.draw(band));
    at_min.push_back(volts_at(build, false, nominal.gate, seconds));
    at_max.push_back(volts_at(build, true, nominal.gate, seconds));
  }
  return {builds, spread_of(at_min, seconds), spread_of(at_max, seconds)};
}
