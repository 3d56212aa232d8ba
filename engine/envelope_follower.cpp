#include "engine/envelope_follower.h"

#include "engine/circuit.h"

#include <algorithm>
#include <cmath>

StagePaths stage_paths(const BuildValues &b, double travel) {
  const KnobSetting knobs = knob_travel(b, travel);
  // The sustain level is linear in R4: between the marks' levels, as far along.
  const Range sustain = build_ranges(b)[Stage::sustain];
  return {
      b.r7 + knobs.attack * b.r6_effective,
      b.r2 + knobs.decay * b.r1_effective +
          static_cast<double>(divider_resistance(b, knobs.sustain_position)),
      sustain.min + knobs.attack * (sustain.max - sustain.min),
      b.r9 + knobs.release * b.r8_effective,
  };
}

EnvelopeFollower::EnvelopeFollower(const BuildValues &b, const StagePaths &s, double volts)
    : vcc_(b.vcc), threshold_(2 * b.vcc / 3),
      // Once C is at the threshold the 555 discharges it towards the divider:
      // a divider at or above the threshold leaves C where it is rather than
      // charging it higher.
      decay_target_(std::min(s.sustain_volts, threshold_)), attack_tau_(s.attack_ohms * b.c),
      decay_tau_(s.decay_ohms * b.c), release_tau_(s.release_ohms * b.c), volts_(volts) {}

void EnvelopeFollower::press() { phase_ = volts_ < threshold_ ? Phase::attack : Phase::decay; }

void EnvelopeFollower::release() { phase_ = Phase::release; }

void EnvelopeFollower::advance(double seconds) {
  switch (phase_) {
  case Phase::attack: {
    const double charged = vcc_ - (vcc_ - volts_) * std::exp(-seconds / attack_tau_);
    if (charged < threshold_) {
      volts_ = charged;
      return;
    }
    // The threshold is crossed within the step: the rest of it is decay.
    const double to_threshold = attack_tau_ * std::log((vcc_ - volts_) / (vcc_ - threshold_));
    volts_ = threshold_;
    phase_ = Phase::decay;
    advance(std::max(0.0, seconds - to_threshold));
    return;
  }
  case Phase::decay:
    volts_ = decay_target_ + (volts_ - decay_target_) * std::exp(-seconds / decay_tau_);
    return;
  case Phase::release:
    volts_ *= std::exp(-seconds / release_tau_);
    return;
  }
}

bool EnvelopeFollower::at_rest() const {
  return phase_ == Phase::release && volts_ < threshold_ * 1e-4;
}
