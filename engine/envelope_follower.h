#pragma once

// The envelope as the circuit makes it, step by step, for a gate that comes
// and goes at any moment: what a synthesiser's voice needs. Pressing the key
// starts the attack from wherever C stands; releasing it starts the release at
// once, in the middle of the attack too, as the 555 and its diodes do.

#include "build_ranges.h"

// Where the knobs stand: the resistances each stage charges or discharges C
// through, and the level the decay falls to.
struct KnobSetting {
  double attack_ohms;
  double decay_ohms;
  double sustain_volts;
  double release_ohms;
};

// travel 0: every potentiometer at zero and R3+R4 at its R4 Min mark; 1: full
// travel and the R4 Max mark; in between, each resistance and the R4 mark that
// fraction of the way. A potentiometer with a resistor in parallel is not
// linear in its travel: between the ends this is the interpolation of the two
// settings the plot shows, not the knob's own law.
KnobSetting knob_setting(const BuildValues &build, double travel);

class EnvelopeFollower {
public:
  EnvelopeFollower(const BuildValues &build, const KnobSetting &setting);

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
