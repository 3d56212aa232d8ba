#include "engine/realistic_formulas.h"

#include <cmath>
#include <string_view>

#include "engine/formulas.h"

namespace {

double slope_volts() { return kSmallSignalDiode.emission * kThermalVolts; }

// The current through the diode (its own series resistance included) and
// `ohms` in series, with `volts` across both. The halving stops once the two
// bounds are neighbouring doubles.
double diode_current(double volts, double ohms) {
  if (volts <= 0) {
    return 0;
  }
  double low = 0, high = volts / ohms;
  for (int i = 0; i < 200; ++i) {
    const double middle = (low + high) / 2;
    if (middle <= low || middle >= high) {
      break;
    }
    (diode_drop(middle) + middle * ohms > volts ? high : low) = middle;
  }
  return (low + high) / 2;
}

// The time for the current of the diode's path to fall from i0 to i.
double time_between(double c, double ohms, double i0, double i) {
  return c * (slope_volts() * (1 / i - 1 / i0) + ohms * std::log(i0 / i));
}

// The attack through a path of `path_ohms` (R7 and what R6 gives).
std::optional<double> attack_seconds(double vcc, double c, double path_ohms, const TimerModel &m) {
  const double high = vcc - m.output_high_drop;
  const double threshold = m.threshold_fraction * vcc;
  const double ohms = path_ohms + m.output_resistance;
  const double left = high - threshold - (m.real_diodes ? diode_drop(0) : 0);
  // Whatever the current, D1 drops more than the few millivolts left.
  if (!(left > 0) || (m.real_diodes && !(diode_current(high - threshold, ohms) > 0))) {
    return std::nullopt;
  }
  if (!m.real_diodes) {
    return ohms * c * std::log(high / (high - threshold));
  }
  const double path = ohms + kSmallSignalDiode.series_ohms;
  return time_between(c, path, diode_current(high, ohms), diode_current(high - threshold, ohms));
}

// The release through a path of `ohms` (R9 and what R8 gives).
RealisticRelease release_through(double c, double ohms, const TimerModel &m, double start) {
  if (!m.real_diodes) {
    return {5 * ohms * c, start * kFiveTimeConstantsLeft};
  }
  const double i0 = diode_current(start, ohms);
  if (!(i0 > 0)) {
    return {0, start};
  }
  const double i = i0 * kFiveTimeConstantsLeft;
  return {time_between(c, ohms + kSmallSignalDiode.series_ohms, i0, i), diode_drop(i) + i * ohms};
}

// The resistance whose time is `seconds`: both times grow nearly in
// proportion to the resistance, so rescaling by the ratio of the times
// converges in a few steps. Zero when even a milliohm is too slow: the
// diode's slope alone then outlasts the time (or the attack never ends).
template <typename Time> double ohms_for(double seconds, double first_guess, Time time) {
  const std::optional<double> shortest = time(1e-3);
  if (!shortest || !(*shortest < seconds)) {
    return 0;
  }
  double ohms = first_guess;
  for (int i = 0; i < 100; ++i) {
    const std::optional<double> reached = time(ohms);
    if (!reached) {
      return 0;
    }
    const double ratio = seconds / *reached;
    ohms *= ratio;
    if (std::abs(ratio - 1) < 1e-14) {
      break;
    }
  }
  return seconds > 0 ? ohms : 0;
}

} // namespace

std::optional<double> realistic_attack_time(const BuildValues &b, const KnobSetting &s,
                                            const TimerModel &m) {
  return attack_seconds(b.vcc, b.c, series_ohms(b, s, {"R7", "R6"}), m);
}

std::optional<double> realistic_attack_factor(const BuildValues &b, const KnobSetting &s,
                                              const TimerModel &m) {
  const std::optional<double> time = realistic_attack_time(b, s, m);
  if (!time) {
    return std::nullopt;
  }
  return *time / (series_ohms(b, s, {"R7", "R6"}) * b.c);
}

double realistic_release_level(const BuildValues &b, const KnobSetting &s, const TimerModel &m,
                               double start_volts, double seconds) {
  const double ohms = series_ohms(b, s, {"R9", "R8"});
  if (!m.real_diodes) {
    return start_volts * std::exp(-seconds / (ohms * b.c));
  }
  const double path = ohms + kSmallSignalDiode.series_ohms;
  const double i0 = diode_current(start_volts, ohms);
  if (!(i0 > 0)) {
    return start_volts;
  }
  // The current falls as time goes: find the one reached after `seconds`.
  double low = 0, high = i0;
  for (int i = 0; i < 200; ++i) {
    const double middle = (low + high) / 2;
    (middle > 0 && time_between(b.c, path, i0, middle) < seconds ? high : low) = middle;
  }
  const double current = (low + high) / 2;
  return diode_drop(current) + current * ohms;
}

RealisticRelease realistic_release(const BuildValues &b, const KnobSetting &s, const TimerModel &m,
                                   double start_volts) {
  return release_through(b.c, series_ohms(b, s, {"R9", "R8"}), m, start_volts);
}

double realistic_attack_ohms(double seconds, const BuildValues &b, const TimerModel &m) {
  return ohms_for(seconds, seconds / (kAttackTimeConstants * b.c),
                  [&](double ohms) { return attack_seconds(b.vcc, b.c, ohms, m); });
}

double realistic_release_ohms(double seconds, const BuildValues &b, const TimerModel &m,
                              double start_volts) {
  return ohms_for(seconds, seconds / (kReleaseAndDecayTimeConstants * b.c),
                  [&](double ohms) -> std::optional<double> {
                    return release_through(b.c, ohms, m, start_volts).seconds;
                  });
}
