#include "engine/path_law.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <tuple>
#include <utility>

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
    // e^(x/a2) - 1 once for the current and its slope.
    const double grown = std::expm1(x / a2);
    const double slope = 1 / bypass_ohms + s2 / a2 * (grown + 1);
    const double step = (x / bypass_ohms + s2 * grown - amperes) / slope;
    x -= step;
    if (!(std::abs(step) > 1e-15 * std::abs(x))) {
      break;
    }
  }
  return x;
}

DarlingtonDrop::Point DarlingtonDrop::at(double amperes) const {
  const double x = bypass_volts(amperes);
  const double volts =
      driver.volts_per_e * std::log1p(x / (bypass_ohms * driver.scale_amperes)) + x;
  const double dv = driver.volts_per_e / (bypass_ohms * driver.scale_amperes + x) + 1;
  const double di = 1 / bypass_ohms +
                    output.scale_amperes / output.volts_per_e * std::exp(x / output.volts_per_e);
  return {x, volts, dv / di};
}

double DarlingtonDrop::volts(double amperes) const { return at(amperes).volts; }

double DarlingtonDrop::seconds_per_farad(double from, double to) const {
  return seconds_per_farad_between(bypass_volts(from), bypass_volts(to));
}

double DarlingtonDrop::seconds_per_farad_between(double xf, double xt) const {
  const double a1 = driver.volts_per_e, a2 = output.volts_per_e, s2 = output.scale_amperes;
  const double c = bypass_ohms * driver.scale_amperes;
  const double k = 1 / bypass_ohms + s2 / a2; // I/x near zero
  // V'(x)/(k·x), whose integral is a junction's and a resistor's.
  double seconds = (a1 / c * (std::log1p(c / xt) - std::log1p(c / xf)) + std::log(xf / xt)) / k;
  // The rest, V'(x)·(1/I - 1/(k·x)), bounded, over u = ln x: panels a unit
  // of u wide, narrower where the output transistor's exponential bends.
  const double rb = bypass_ohms;
  const auto rest = [&](double u) {
    const double x = std::exp(u), z = x / a2;
    // e^z - 1 once for both the current and the part of it beyond k·x.
    const double grown = std::expm1(z);
    const double beyond = std::abs(z) < 1e-2 ? expm1_less_z(z) : grown - z;
    const double r = -s2 * beyond / ((x / rb + s2 * grown) * k * x);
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
  // The Darlington's own voltage found once a step, for both.
  double bypass = 0;
  const auto volts_and_ohms = [&](double current) {
    double v = ohms * current, r = ohms;
    if (darlington.present()) {
      const DarlingtonDrop::Point point = darlington.at(current);
      bypass = point.bypass_volts;
      v += point.volts;
      r += point.ohms;
    }
    for (const LogDrop &drop : drops) {
      if (drop.volts_per_e > 0) {
        v += drop.volts_per_e * std::log1p(current / drop.scale_amperes);
        r += drop.volts_per_e / (drop.scale_amperes + current);
      }
    }
    return std::pair{v, r};
  };
  auto [here, slope] = volts_and_ohms(amperes);
  for (int i = 0; i < kMostSteps; ++i) {
    const double step = (here - volts) / slope;
    const double next = amperes - step;
    if (!(next > -smallest->scale_amperes)) {
      break;
    }
    amperes = next;
    std::tie(here, slope) = volts_and_ohms(amperes);
    if (!(std::abs(step) > 1e-14 * std::abs(amperes))) {
      break;
    }
  }
  return {amperes, 1 / slope, bypass};
}

namespace {

// The time over C from `from` down to `to`, with the Darlington's share of
// it found by the caller: each term in the path's own order.
double seconds_per_farad(const PathLaw &law, double from, double to, double darlington_share) {
  double seconds = law.ohms * std::log(from / to) + darlington_share;
  for (const LogDrop &drop : law.drops) {
    if (drop.volts_per_e > 0) {
      const double s = drop.scale_amperes;
      seconds += drop.volts_per_e / s * (std::log1p(s / to) - std::log1p(s / from));
    }
  }
  return seconds;
}

// dV/dI, the same way.
double path_ohms(const PathLaw &law, double amperes, double darlington_ohms) {
  double ohms = law.ohms + darlington_ohms;
  for (const LogDrop &drop : law.drops) {
    if (drop.volts_per_e > 0) {
      ohms += drop.volts_per_e / (drop.scale_amperes + amperes);
    }
  }
  return ohms;
}

} // namespace

double PathLaw::seconds(double farads, double from, double to) const {
  const double share = darlington.present() ? darlington.seconds_per_farad(from, to) : 0;
  return farads * seconds_per_farad(*this, from, to, share);
}

double PathLaw::seconds(double farads, const PathCurrent &from, const PathCurrent &to) const {
  const double share =
      darlington.present()
          ? darlington.seconds_per_farad_between(from.bypass_volts, to.bypass_volts)
          : 0;
  return farads * seconds_per_farad(*this, from.amperes, to.amperes, share);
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
  // The Darlington's voltage across Rb at the start, found once, and at
  // each current tried, once for the time and the slope.
  const double from_bypass = darlington.present() ? darlington.bypass_volts(from) : 0;
  for (int i = 0; i < kMostSteps; ++i) {
    const double amperes = std::exp(x);
    double share = 0, share_ohms = 0;
    if (darlington.present()) {
      const DarlingtonDrop::Point point = darlington.at(amperes);
      share = darlington.seconds_per_farad_between(from_bypass, point.bypass_volts);
      share_ohms = point.ohms;
    }
    const double ohms_here = path_ohms(*this, amperes, share_ohms);
    const double excess = farads * seconds_per_farad(*this, from, amperes, share) - seconds;
    (excess > 0 ? low : high) = x;
    if (!(std::abs(excess) > 1e-13 * seconds)) {
      break;
    }
    double next = x + excess / (farads * ohms_here);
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
