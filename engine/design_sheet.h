#pragma once

// The engine's records. Every quantity is a double in SI units: volts, ohms,
// farads, seconds.

// Everything the main dialog holds, plus what generation and verification
// work out on the way. Starts zeroed and is never reset: values persist from
// one command to the next.
struct DesignSheet {
  // The design requirements ("cahier des charges"), typed by the user.
  double vcc;
  double vd;
  double c;
  double r3r4;
  double r5;
  double attack_min;
  double attack_max;
  double decay_min;
  double decay_max;
  double sustain_min;
  double sustain_max;
  double release_min;
  double release_max;

  // The eight resistors of the circuit: generated, or typed by hand to be verified.
  double r1_max;
  double r2;
  double r4_min;
  double r4_max;
  double r6_max;
  double r7;
  double r8_max;
  double r9;

  // The sustain divider seen from its tap, with the R3+R4 potentiometer split
  // into R3 and R4 at both ends of the sustain range. Never shown.
  double r3_at_r4_max;
  double r3_at_r4_min;
  double rth_at_r4_min;
  double rth_at_r4_max;
  double rth_low;
  double rth_high;
};

// The level-2 dialog's values: the potentiometer ratings typed by the user
// and the resistors to put in parallel with them.
struct PotSheet {
  double pot_r1;
  double pot_r6;
  double pot_r8;
  double par_r1;
  double par_r6;
  double par_r8;
};

// All the engine remembers. The program keeps one for its whole life; each
// test makes a fresh one.
struct EngineState {
  DesignSheet sheet{};
  // 1 at start and after every successful generation: verification refuses to
  // run until the main dialog reports a user edit, which clears it.
  int values_generated = 1;
  PotSheet pots{};
};
