#include "engine/path_law.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr int kMostSteps = 200;
// ln 1000.
constexpr double kLargestLogStep = 6.907755278982137;

} // namespace

double PathLaw::volts(double amperes) const {
  double volts = ohms * amperes;
  for (const LogDrop &drop : drops) {
    if (drop.volts_per_e > 0) {
      volts += drop.volts_per_e * std::log1p(amperes / drop.scale_amperes);
    }
  }
  return volts;
}

double PathLaw::ohms_at(double amperes) const {
  double ohms_here = ohms;
  for (const LogDrop &drop : drops) {
    if (drop.volts_per_e > 0) {
      ohms_here += drop.volts_per_e / (drop.scale_amperes + amperes);
    }
  }
  return ohms_here;
}

PathCurrent PathLaw::current(double volts) const {
  const LogDrop *smallest = nullptr;
  for (const LogDrop &drop : drops) {
    if (drop.volts_per_e > 0 && (!smallest || drop.scale_amperes < smallest->scale_amperes)) {
      smallest = &drop;
    }
  }
  if (!smallest) {
    return {volts / ohms, 1 / ohms};
  }
  // Newton from below the root: the path's drop is concave in its current,
  // so each tangent lands below the root again and the iterates climb onto
  // it. Backwards, the smallest part's own root is below (the others only
  // add drop); forwards, the current the resistance would pass with the
  // drops it would then cause is.
  double amperes = 0;
  if (volts < 0) {
    amperes = smallest->scale_amperes * std::expm1(volts / smallest->volts_per_e);
  } else if (ohms > 0) {
    amperes = std::max(0.0, (volts - this->volts(volts / ohms) + ohms * (volts / ohms)) / ohms);
  }
  for (int i = 0; i < kMostSteps; ++i) {
    const double step = (this->volts(amperes) - volts) / ohms_at(amperes);
    const double next = amperes - step;
    if (!(next > -smallest->scale_amperes)) {
      break;
    }
    amperes = next;
    if (!(std::abs(step) > 1e-14 * std::abs(amperes))) {
      break;
    }
  }
  return {amperes, 1 / ohms_at(amperes)};
}

double PathLaw::seconds(double farads, double from, double to) const {
  double seconds = ohms * std::log(from / to);
  for (const LogDrop &drop : drops) {
    if (drop.volts_per_e > 0) {
      const double s = drop.scale_amperes;
      seconds += drop.volts_per_e / s * (std::log1p(s / to) - std::log1p(s / from));
    }
  }
  return farads * seconds;
}

double PathLaw::amperes_after(double farads, double from, double seconds) const {
  if (!(seconds > 0) || !(from > 0)) {
    return from;
  }
  // Newton on the logarithm of the current x = ln I: the time to reach it
  // falls by C·dV/dI for each unit of x. From the start (no time yet) the
  // first step is exact for a resistor; a diode's time, convex in x, is
  // overshot once and then approached from the far side. A bracket keeps
  // every step inside what is known, halving it when a step would leave.
  double low = -std::numeric_limits<double>::infinity(), high = std::log(from);
  double x = high;
  for (int i = 0; i < kMostSteps; ++i) {
    const double amperes = std::exp(x);
    const double excess = this->seconds(farads, from, amperes) - seconds;
    (excess > 0 ? low : high) = x;
    if (!(std::abs(excess) > 1e-13 * seconds)) {
      break;
    }
    double next = x + excess / (farads * ohms_at(amperes));
    if (!std::isfinite(low)) {
      // Nothing known below yet: at most a factor of a thousand a step,
      // the far side of a convex time being where its tangent overshoots.
      next = std::max(next, x - kLargestLogStep);
    }
    if (!(next < high) || !(next > low)) {
      next = std::isfinite(low) ? (low + high) / 2 : high - kLargestLogStep;
    }
    if (!(std::abs(next - x) > 1e-15 * std::max(1.0, std::abs(x)))) {
      x = next;
      break;
    }
    x = next;
    if (x < std::log(std::numeric_limits<double>::min())) {
      return 0;
    }
  }
  return std::exp(x);
}
