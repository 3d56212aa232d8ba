#include "engine/circuit_follower.h"

#include <algorithm>
#include <cmath>

#include "engine/formulas.h"
#include "engine/realistic_formulas.h"

namespace {

// A step spans at most this share of the circuit's time constant of the
// moment (C over the conductance of the paths that carry current): the
// curve's bend within one, where a diode's resistance changes with its
// current, then stays far below what an ear or a plot can tell.
constexpr double kStepShare = 0.05;
// ... but never shorter than this: a stage faster than a few microseconds
// (a knob at zero with next to no resistor) is over within a sample anyway,
// and an exponential step of any length stays on the right side of where
// the currents cancel.
constexpr double kShortestStep = 1e-6;
// As in the netlist: a path of no resistance at all has a milliohm.
constexpr double kSmallestPathOhms = 1e-3;

// The drop the formulas give a diode: the sheet's Vd for D2, none elsewhere.
double formula_drop(const BuildValues &build, std::string_view diode) {
  for (const CircuitPart &part : circuit_parts()) {
    if (part.name == diode) {
      return part.drop == FormulaDrop::sheet_vd ? build.vd : 0;
    }
  }
  return 0;
}

} // namespace

CircuitFollower::CircuitFollower(const BuildValues &b, const KnobSetting &knobs,
                                 const TimerModel &model, double volts)
    : real_diodes_(model.real_diodes), c_(b.c), vcc_(b.vcc),
      threshold_(timer_threshold(model, b.vcc, b.threshold_shift)), volts_(volts) {
  const double top = series_ohms(b, knobs, {"R5", "R3"});
  const DividerTap tap = divider_tap(b, knobs, model);
  const double decay = series_ohms(b, knobs, {"R1", "R2"});
  tap_volts_ = tap.volts;
  const auto path = [&](double ohms, std::string_view diode, DarlingtonDrop output = {}) {
    const double resistors = std::max(ohms, kSmallestPathOhms);
    return Path{{{kSmallSignalJunction}, resistors + kSmallSignalDiode.series_ohms, output},
                resistors,
                formula_drop(b, diode)};
  };
  attack_ = path(series_ohms(b, knobs, {"R7", "R6"}) + output_ohms(model, b.vcc), "D1",
                 model.output.darlington);
  decay_set_ = path(decay + top, "D2");
  decay_reset_ = path(decay + tap.ohms, "D2");
  release_ = path(series_ohms(b, knobs, {"R9", "R8"}), "D3");
}

CircuitFollower::Flow CircuitFollower::path_flow(const Path &path, double from, double to) const {
  const double volts = from - to;
  if (real_diodes_) {
    const PathCurrent current = path.law.current(volts);
    return {current.amperes, current.siemens};
  }
  if (!(volts > path.ideal_drop)) {
    return {0, 0};
  }
  return {(volts - path.ideal_drop) / path.ohms, 1 / path.ohms};
}

CircuitFollower::Flow CircuitFollower::flow(double volts) const {
  const Flow in = path_flow(attack_, set_ ? vcc_ : 0, volts);
  const Flow decay =
      set_ ? path_flow(decay_set_, volts, vcc_) : path_flow(decay_reset_, volts, tap_volts_);
  const Flow out = path_flow(release_, volts, gate_ ? vcc_ : 0);
  return {in.amperes - decay.amperes - out.amperes, in.siemens + decay.siemens + out.siemens};
}

const CircuitFollower::Flow &CircuitFollower::flow_now() const {
  if (!flow_now_) {
    flow_now_ = flow(volts_);
  }
  return *flow_now_;
}

void CircuitFollower::press() {
  flow_now_.reset();
  gate_ = true;
  // The trigger pulse sets the flip-flop; a threshold already passed resets
  // it as soon as the pulse is over.
  set_ = volts_ < threshold_;
}

void CircuitFollower::release() {
  flow_now_.reset();
  gate_ = false;
  set_ = false;
  release_start_amperes_ = -flow_now().amperes;
}

bool CircuitFollower::release_over() const {
  return !gate_ &&
         -flow_now().amperes <= kFiveTimeConstantsLeft * std::max(release_start_amperes_, 0.0);
}

double CircuitFollower::step(double seconds) {
  const Flow now = flow_now();
  flow_now_.reset();                    // C moves on
  const double rate = now.amperes / c_; // volts per second
  const double k = now.siemens / c_;    // the inverse of the time constant
  const double dt = std::min(seconds, std::max(kShortestStep, k > 0 ? kStepShare / k : seconds));
  // The paths' currents straight in C's voltage around where it is: an
  // exponential towards where they would cancel.
  const auto after = [&](double t) {
    return k * t > 1e-12 ? volts_ + rate / k * -std::expm1(-k * t) : volts_ + rate * t;
  };
  const double reached = after(dt);
  if (set_ && reached >= threshold_) {
    const double left = threshold_ - volts_;
    const double share = k > 0 ? -std::log1p(-k * left / rate) / k : left / rate;
    volts_ = threshold_;
    set_ = false;
    return std::isfinite(share) ? std::clamp(share, 0.0, dt) : dt;
  }
  volts_ = reached;
  return dt;
}

void CircuitFollower::advance(double seconds) {
  while (seconds > 0) {
    seconds -= step(seconds);
  }
}
