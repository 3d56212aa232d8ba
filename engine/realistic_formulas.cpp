#include "realistic_formulas.h"

#include <cmath>
#include <initializer_list>
#include <string_view>

namespace {

// The resistance of the named parts in series, at a setting.
double series_ohms(const BuildValues &build, const KnobSetting &setting,
                   std::initializer_list<std::string_view> names) {
  double ohms = 0;
  for (const CircuitPart &part : circuit_parts()) {
    for (const std::string_view name : names) {
      if (part.name == name) {
        ohms += part_value(part, build, setting);
      }
    }
  }
  return ohms;
}

double slope_volts() { return kSmallSignalDiode.emission * kThermalVolts; }

// The current through the diode (its own series resistance included) and
// `ohms` in series, with `volts` across both.
double diode_current(double volts, double ohms) {
  if (volts <= 0) {
    return 0;
  }
  double low = 0, high = volts / ohms;
  for (int i = 0; i < 200; ++i) {
    const double middle = (low + high) / 2;
    (diode_drop(middle) + middle * ohms > volts ? high : low) = middle;
  }
  return (low + high) / 2;
}

// The time for the current of the diode's path to fall from i0 to i.
double time_between(double c, double ohms, double i0, double i) {
  return c * (slope_volts() * (1 / i - 1 / i0) + ohms * std::log(i0 / i));
}

} // namespace

std::optional<double> realistic_attack_time(const BuildValues &b, const KnobSetting &s,
                                            const TimerModel &m) {
  const double high = b.vcc - m.output_high_drop;
  const double threshold = m.threshold_fraction * b.vcc;
  const double ohms = series_ohms(b, s, {"R7", "R6"}) + m.output_resistance;
  const double left = high - threshold - (m.real_diodes ? diode_drop(0) : 0);
  // Whatever the current, D1 drops more than the few millivolts left.
  if (!(left > 0) || (m.real_diodes && !(diode_current(high - threshold, ohms) > 0))) {
    return std::nullopt;
  }
  if (!m.real_diodes) {
    return ohms * b.c * std::log(high / (high - threshold));
  }
  const double path = ohms + kSmallSignalDiode.series_ohms;
  return time_between(b.c, path, diode_current(high, ohms), diode_current(high - threshold, ohms));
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
