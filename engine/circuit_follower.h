#pragma once

// The envelope of the circuit itself with a chosen 555, step by step, for a
// gate that comes and goes at any moment: what a voice follows once "Simuler"
// has shown how a real 555 and real diodes bend the formulas' curve.
//
// C1 is fed by three diode paths (see circuit.h): D1, R7 and R6 from the
// output; D2, R1 and R2 to the sustain divider's tap; D3, R9 and R8 to the gate
// input. What stands at the far end of each depends on the 555's flip-flop and
// on the key:
//   flip-flop set (attack): the output is high (Vcc less the model's drop,
//     which grows with its current); pin 7 is open, so the tap sits at Vcc;
//   flip-flop reset (decay, and the whole release): the output is at 0 V;
//     pin 7 grounds the divider, whose tap is its Thevenin source;
//   key held: the gate input is at Vcc; let go: at 0 V, and it resets the 555.
// Each diode is the model's: a real one by its law (the same as the realistic
// formulas'), reverse leakage included, or the formulas' switch with their
// drop. So a key let go in the attack drains C through D3 and through D2
// at once, and a release stalls on D3's drop as the bench shows.

#include <optional>

#include "engine/build_ranges.h"
#include "engine/circuit.h"
#include "engine/path_law.h"
#include "engine/timer_models.h"

class CircuitFollower {
public:
  // `volts`: what C holds to begin with.
  CircuitFollower(const BuildValues &build, const KnobSetting &knobs, const TimerModel &model,
                  double volts = 0);

  void press();   // the gate's edge triggers the 555
  void release(); // the gate falls: the 555 is held reset
  // Lets `seconds` go by, in steps short beside the circuit's time constant
  // at each moment.
  void advance(double seconds);

  double volts() const { return volts_; }
  double threshold() const { return threshold_; }
  bool gate() const { return gate_; }
  // The key is up and the current C gives has fallen to e^-5 of what it
  // gave just after, as the program counts a release: with real diodes C is
  // then on D3's drop, where it creeps down but never reaches 0 V.
  bool release_over() const;

private:
  // One diode and its resistors (and the output's drop, for the attack's).
  struct Path {
    PathLaw law;       // with real diodes
    double ohms;       // with the formulas' diodes: their resistors
    double ideal_drop; // and their diode's drop
  };
  struct Flow {
    double amperes; // into C
    double siemens; // how much less for a volt more on C
  };
  Flow flow(double volts) const;
  // flow(volts_), worked out once for each state of C, the 555 and the key.
  const Flow &flow_now() const;
  Flow path_flow(const Path &path, double from, double to) const; // `from`: the anode's side
  // One step of at most `seconds` short enough for the curve to bend little;
  // returns the time it took (less when the threshold ends the attack).
  double step(double seconds);

  bool real_diodes_;
  double c_;
  double vcc_, threshold_;
  double tap_volts_; // the sustain divider's Thevenin source once pin 7 conducts
  Path attack_, decay_set_, decay_reset_, release_;
  bool gate_ = false;
  bool set_ = false; // the 555's flip-flop
  double volts_ = 0;
  double release_start_amperes_ = 0;
  mutable std::optional<Flow> flow_now_;
};
