#include "engine/path_law.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr int kMostSteps = 200;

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
  // Newton on the logarithm of the current, kept inside a bracket that
  // halving narrows whenever a step would leave it. The time to reach a
  // current x = ln I falls by C·dV/dI for each unit of x.
  double high = std::log(from), low = high;
  while (this->seconds(farads, from, std::exp(low)) <= seconds) {
    low -= std::log(10.0);
    if (low < std::log(std::numeric_limits<double>::min())) {
      return 0;
    }
  }
  double x = (low + high) / 2;
  for (int i = 0; i < kMostSteps; ++i) {
    const double amperes = std::exp(x);
    const double excess = this->seconds(farads, from, amperes) - seconds;
    (excess > 0 ? low : high) = x;
    double next = x + excess / (farads * ohms_at(amperes));
    if (!(next > low && next < high)) {
      next = (low + high) / 2;
    }
    if (!(std::abs(next - x) > 1e-13)) {
      x = next;
      break;
    }
    x = next;
  }
  return std::exp(x);
}
