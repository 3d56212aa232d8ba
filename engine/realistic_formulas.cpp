#include "engine/realistic_formulas.h"

#include <cmath>

#include "engine/formulas.h"
#include "engine/path_law.h"
#include "engine/stage_definitions.h"

namespace {

// C on a source through a path: charging, C stands at `volts` less the
// path's drop; discharging, at `volts` plus it.
struct StageSource {
  double volts;
  PathLaw path;

  // The current with C at `c_volts`, into C when charging.
  double charging(double c_volts) const { return path.current(volts - c_volts).amperes; }
  double discharging(double c_volts) const { return path.current(c_volts - volts).amperes; }
};

// The diode's junction, when the model has real diodes, and its series
// resistance; the formulas' diodes are switches with a fixed drop.
LogDrop junction(const TimerModel &m) { return m.real_diodes ? kSmallSignalJunction : LogDrop{}; }
double junction_ohms(const TimerModel &m) {
  return m.real_diodes ? kSmallSignalDiode.series_ohms : 0;
}

StageSource attack_source(const BuildValues &b, double path_ohms, const TimerModel &m) {
  return {
      b.vcc,
      {{junction(m)}, path_ohms + output_ohms(m, b.vcc) + junction_ohms(m), m.output.darlington}};
}

StageSource decay_source(const BuildValues &b, double tap_volts, double path_ohms,
                         const TimerModel &m) {
  return {tap_volts + (m.real_diodes ? 0 : b.vd), {{junction(m)}, path_ohms + junction_ohms(m)}};
}

StageSource release_source(double path_ohms, const TimerModel &m) {
  return {0, {{junction(m)}, path_ohms + junction_ohms(m)}};
}

// The attack through a path of `path_ohms` (R7 and what R6 gives).
std::optional<double> attack_seconds(const BuildValues &b, double path_ohms, const TimerModel &m) {
  const StageSource source = attack_source(b, path_ohms, m);
  const double threshold = timer_threshold(m, b.vcc, b.threshold_shift);
  if (!(source.volts > threshold)) {
    return std::nullopt;
  }
  const PathCurrent start = source.path.current(source.volts);
  const PathCurrent end = source.path.current(source.volts - threshold);
  if (!(end.amperes > 0)) {
    return std::nullopt;
  }
  return source.path.seconds(b.c, start, end);
}

// A fall from `from` towards the source, its figure by the definitions:
// the half-life to `kFallTimedShare` of the way down to `to`, times five
// over ln 2.
double fall_figure(const StageSource &source, double c, double from, double to) {
  const double start = source.discharging(from);
  const double timed = source.discharging(from - kFallTimedShare * (from - to));
  if (!(start > 0) || !(timed > 0) || !(timed < start)) {
    return 0;
  }
  return source.path.seconds(c, start, timed) * kFiveTimeConstantsPerHalfLife;
}

// Where a fall from `from` stands after `seconds`.
double fallen_to(const StageSource &source, double c, double from, double seconds) {
  const double start = source.discharging(from);
  if (!(start > 0)) {
    return from;
  }
  return source.volts + source.path.volts(source.path.amperes_after(c, start, seconds));
}

struct Decay {
  std::optional<double> figure;
  double sustain;
};

// The decay from the peak, after the attack, until the note's end.
Decay decay_after(const BuildValues &b, const StageSource &decay, const TimerModel &m,
                  std::optional<double> attack, double path_attack_ohms, double gate) {
  const double threshold = timer_threshold(m, b.vcc, b.threshold_shift);
  if (!attack || !(*attack < gate)) {
    // The key is let go while C still charges: the level the attack reached.
    const StageSource charge = attack_source(b, path_attack_ohms, m);
    const double start = charge.charging(0);
    const double level =
        charge.volts - charge.path.volts(charge.path.amperes_after(b.c, start, gate));
    return {std::nullopt, std::min(level, threshold)};
  }
  const double sustain = fallen_to(decay, b.c, threshold, gate - *attack);
  return {fall_figure(decay, b.c, threshold, sustain), sustain};
}

// The release from the level at the gate's fall, to 0 V.
struct Release {
  double figure;
  double end_level;
};
Release release_from(const StageSource &release, double c, double start) {
  const double figure = fall_figure(release, c, start, 0);
  return {figure, fallen_to(release, c, start, figure)};
}

// The resistance whose figure is `seconds`: every figure grows nearly in
// proportion to its path's resistance, so a secant on their logarithms,
// started by rescaling with the ratio of the figures, converges in a few
// steps. Zero when even a milliohm is too slow: the diode's slope alone then
// outlasts the time (or the attack never ends).
template <typename Figure> double ohms_for(double seconds, double first_guess, Figure figure) {
  const std::optional<double> shortest = figure(1e-3);
  if (!shortest || !(*shortest < seconds) || !(seconds > 0)) {
    return 0;
  }
  const double target = std::log(seconds);
  const auto log_figure = [&](double log_ohms) -> std::optional<double> {
    const std::optional<double> reached = figure(std::exp(log_ohms));
    if (!reached || !(*reached > 0)) {
      return std::nullopt;
    }
    return std::log(*reached);
  };
  double x0 = std::log(first_guess);
  std::optional<double> y0 = log_figure(x0);
  if (!y0) {
    return 0;
  }
  double x1 = x0 + (target - *y0);
  for (int i = 0; i < 100; ++i) {
    const std::optional<double> y1 = log_figure(x1);
    if (!y1) {
      return 0;
    }
    if (!(std::abs(*y1 - target) > 1e-14) || *y1 == *y0) {
      break;
    }
    const double slope = (*y1 - *y0) / (x1 - x0);
    const double next = x1 + (target - *y1) / (slope > 0.1 ? slope : 1.0);
    x0 = x1;
    y0 = y1;
    x1 = next;
  }
  return std::exp(x1);
}

} // namespace

DividerTap divider_tap(const BuildValues &b, const KnobSetting &s, const TimerModel &m) {
  const double top = series_ohms(b, s, {"R5", "R3"});
  const double bottom = series_ohms(b, s, {"R4"}) + m.discharge_resistance;
  const double off = m.discharge_offset;
  return {off + (b.vcc - off) * bottom / (top + bottom), top * bottom / (top + bottom)};
}

double realistic_attack_level(const BuildValues &b, double path_ohms, const TimerModel &m,
                              double from, double seconds) {
  const StageSource charge = attack_source(b, path_ohms, m);
  const double start = charge.charging(from);
  if (!(start > 0)) {
    return from;
  }
  return charge.volts - charge.path.volts(charge.path.amperes_after(b.c, start, seconds));
}

double realistic_decay_level(const BuildValues &b, double tap_volts, double path_ohms,
                             const TimerModel &m, double from, double seconds) {
  return fallen_to(decay_source(b, tap_volts, path_ohms, m), b.c, from, seconds);
}

double realistic_release_level(double path_ohms, const TimerModel &m, double farads, double from,
                               double seconds) {
  return fallen_to(release_source(path_ohms, m), farads, from, seconds);
}

RealisticStages realistic_stages(const BuildValues &b, const KnobSetting &s, const TimerModel &m,
                                 double gate) {
  const double attack_ohms = series_ohms(b, s, {"R7", "R6"});
  const DividerTap tap = divider_tap(b, s, m);
  const StageSource decay =
      decay_source(b, tap.volts, series_ohms(b, s, {"R1", "R2"}) + tap.ohms, m);
  RealisticStages stages{};
  stages.attack = attack_seconds(b, attack_ohms, m);
  const Decay held = decay_after(b, decay, m, stages.attack, attack_ohms, gate);
  stages.decay = held.figure;
  stages.sustain = held.sustain;
  const Release release =
      release_from(release_source(series_ohms(b, s, {"R9", "R8"}), m), b.c, held.sustain);
  stages.release = release.figure;
  stages.release_end_level = release.end_level;
  return stages;
}

std::optional<double> realistic_attack_time(const BuildValues &b, const KnobSetting &s,
                                            const TimerModel &m) {
  return attack_seconds(b, series_ohms(b, s, {"R7", "R6"}), m);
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
  return fallen_to(release_source(series_ohms(b, s, {"R9", "R8"}), m), b.c, start_volts, seconds);
}

double realistic_attack_ohms(double seconds, const BuildValues &b, const TimerModel &m) {
  return ohms_for(seconds, seconds / (kAttackTimeConstants * b.c),
                  [&](double ohms) { return attack_seconds(b, ohms, m); });
}

double realistic_decay_ohms(double seconds, const BuildValues &b, const KnobSetting &s,
                            const TimerModel &m, double gate) {
  const DividerTap tap = divider_tap(b, s, m);
  const std::optional<double> attack = realistic_attack_time(b, s, m);
  const double attack_ohms = series_ohms(b, s, {"R7", "R6"});
  // R2 and what R1 gives, on top of the divider as the formulas count it
  // (the discharge transistor's few ohms are the 555's, not the parts').
  const double parts =
      ohms_for(seconds, seconds / (kReleaseAndDecayTimeConstants * b.c),
               [&](double ohms) -> std::optional<double> {
                 return decay_after(b, decay_source(b, tap.volts, ohms + tap.ohms, m), m, attack,
                                    attack_ohms, gate)
                     .figure;
               });
  return parts + static_cast<double>(divider_resistance(b, s.sustain_position));
}

double realistic_release_ohms(double seconds, const BuildValues &b, const TimerModel &m,
                              double start_volts) {
  return ohms_for(seconds, seconds / (kReleaseAndDecayTimeConstants * b.c),
                  [&](double ohms) -> std::optional<double> {
                    return release_from(release_source(ohms, m), b.c, start_volts).figure;
                  });
}
