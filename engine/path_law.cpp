#include "engine/path_law.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr int kMostSteps = 200;
// ln 1000.
constexpr double kLargestLogStep = 6.907755278982137;

// Gauss-Legendre's eight points on [-1, 1] (nodes and weights, by symmetry).
constexpr double kGaussNodes[] = {0.1834346424956498, 0.5255324099163290, 0.7966664774136267,
                                  0.9602898564975363};
constexpr double kGaussWeights[] = {0.3626837833783620, 0.3137066458778873, 0.2223810344533745,
                                    0.1012285362903763};

// e^z - 1 - z without losing its digits near zero.
double expm1_less_z(double z) {
  if (std::abs(z) < 1e-2) {
    return z * z / 2 * (1 + z / 3 * (1 + z / 4 * (1 + z / 5)));
  }
  return std::expm1(z) - z;
}

} // namespace

double DarlingtonDrop::amperes(double x) const {
  return x / bypass_ohms + output.scale_amperes * std::expm1(x / output.volts_per_e);
}

double DarlingtonDrop::bypass_volts(double amperes) const {
  // The current grows convexly with x: Newton from above the root comes
  // down onto it. Either branch alone would carry the whole current at a
  // higher x than both together, and below zero the resistor's x is under
  // the root, from where the first step lands above it.
  const double a2 = output.volts_per_e, s2 = output.scale_amperes;
  double x = amperes * bypass_ohms;
  if (amperes > 0) {
    x = std::min(x, a2 * std::log1p(amperes / s2));
  }
  for (int i = 0; i < kMostSteps; ++i) {
    const double slope = 1 / bypass_ohms + s2 / a2 * std::exp(x / a2);
    const double step = (this->amperes(x) - amperes) / slope;
    x -= step;
    if (!(std::abs(step) > 1e-15 * std::abs(x))) {
      break;
    }
  }
  return x;
}

double DarlingtonDrop::volts(double amperes) const {
  const double x = bypass_volts(amperes);
  return driver.volts_per_e * std::log1p(x / (bypass_ohms * driver.scale_amperes)) + x;
}

double DarlingtonDrop::ohms_at(double amperes) const {
  const double x = bypass_volts(amperes);
  const double dv = driver.volts_per_e / (bypass_ohms * driver.scale_amperes + x) + 1;
  const double di = 1 / bypass_ohms +
                    output.scale_amperes / output.volts_per_e * std::exp(x / output.volts_per_e);
  return dv / di;
}

double DarlingtonDrop::seconds_per_farad(double from, double to) const {
  const double a1 = driver.volts_per_e, a2 = output.volts_per_e, s2 = output.scale_amperes;
  const double c = bypass_ohms * driver.scale_amperes;
  const double k = 1 / bypass_ohms + s2 / a2; // I/x near zero
  const double xf = bypass_volts(from), xt = bypass_volts(to);
  // V'(x)/(k·x), whose integral is a junction's and a resistor's.
  double seconds = (a1 / c * (std::log1p(c / xt) - std::log1p(c / xf)) + std::log(xf / xt)) / k;
  // The rest, V'(x)·(1/I - 1/(k·x)), bounded, over u = ln x: panels a unit
  // of u wide, narrower where the output transistor's exponential bends.
  const auto rest = [&](double u) {
    const double x = std::exp(u);
    const double r = -s2 * expm1_less_z(x / a2) / (amperes(x) * k * x);
    return (a1 / (c + x) + 1) * r * x;
  };
  for (double low = std::log(xt), end = std::log(xf); low < end;) {
    const double high = std::min(end, low + std::min(1.0, 2 * a2 / std::exp(low)));
    const double middle = (low + high) / 2, half = (high - low) / 2;
    double panel = 0;
    for (int i = 0; i < 4; ++i) {
      panel += kGaussWeights[i] *
               (rest(middle - half * kGaussNodes[i]) + rest(middle + half * kGaussNodes[i]));
    }
    seconds += half * panel;
    low = high;
  }
  return seconds;
}

double PathLaw::volts(double amperes) const {
  double volts = ohms * amperes;
  if (darlington.present()) {
    volts += darlington.volts(amperes);
  }
  for (const LogDrop &drop : drops) {
    if (drop.volts_per_e > 0) {
      volts += drop.volts_per_e * std::log1p(amperes / drop.scale_amperes);
    }
  }
  return volts;
}

double PathLaw::ohms_at(double amperes) const {
  double ohms_here = ohms;
  if (darlington.present()) {
    ohms_here += darlington.ohms_at(amperes);
  }
  for (const LogDrop &drop : drops) {
    if (drop.volts_per_e > 0) {
      ohms_here += drop.volts_per_e / (drop.scale_amperes + amperes);
    }
  }
  return ohms_here;
}

PathCurrent PathLaw::current(double volts) const {
  const LogDrop *smallest = darlington.present() ? &darlington.driver : nullptr;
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
  if (darlington.present()) {
    seconds += darlington.seconds_per_farad(from, to);
  }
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
