#pragma once

// The envelope as the generation's formulas model the circuit, step by step,
// for a gate that comes and goes at any moment: what a synthesiser's voice
// needs. Pressing the key starts the attack from wherever C stands; releasing
// it starts the release at once, in the middle of the attack too. (With a
// real 555 and real diodes, see circuit_follower.h.)

#include "engine/build_ranges.h"

// Where the knobs stand: the resistances each stage charges or discharges C
// through, and the level the decay falls to.
struct StagePaths {
  double attack_ohms;
  double decay_ohms;
  double sustain_volts;
  double release_ohms;
};

// The paths at a travel of the knobs (see knob_travel: 0 and 1 are the plot's
// two settings). A potentiometer with a resistor in parallel is not linear in
// its travel: between the ends this is the interpolation of the two settings
// the plot shows, not the knob's own law.
StagePaths stage_paths(const BuildValues &build, double travel);

class EnvelopeFollower {
public:
  // `volts`: what C holds to begin with.
  EnvelopeFollower(const BuildValues &build, const StagePaths &paths, double volts = 0);

  void press();   // the gate goes high
  void release(); // the gate goes low
  // Lets `seconds` go by, exactly: each stage is an exponential of its own.
  void advance(double seconds);

  double volts() const { return volts_; }
  double threshold() const { return threshold_; }
  bool gate() const { return phase_ != Phase::release; }
  // The gate is low and what is left is below 1/10000 of the threshold (-80 dB).
  bool at_rest() const;

private:
  enum class Phase { attack, decay, release };

  double vcc_, threshold_;
  double decay_target_;
  double attack_tau_, decay_tau_, release_tau_;
  Phase phase_ = Phase::release;
  double volts_ = 0;
};
