#pragma once

// One of the paths C charges or discharges through: resistances in series
// with parts whose drop grows as the logarithm of their current (a diode, the
// Darlington at a bipolar 555's output). With a current I the path drops
//   V(I) = Σ a·ln(1 + I/s) + R·I
// (a: the part's volts per e-fold of current, s: its scale current). C on a
// source through it moves as C·dV/dt = ±I, so the time from a current I0 to a
// current I is, term by term,
//   t = C·(Σ (a/s)·(ln(1 + s/I) - ln(1 + s/I0)) + R·ln(I0/I)),
// which for a diode (s far below I) is the familiar C·(a·(1/I - 1/I0) + R·ln(I0/I)):
// its slope a/I, the resistance of a junction, adds to R as the current falls.
//
// A bipolar 555's output is a Darlington whose output transistor has a
// resistor across its base and emitter: below a few tenths of a milliampere
// the current goes through the driver and that resistor (a junction and a
// resistance), above it through the output transistor (a second junction,
// the resistor's drop held at one base-emitter voltage). No sum of logarithms
// bends that way, so the pair is a term of its own: with x across the
// resistor, I = x/Rb + s2·(e^(x/a2) - 1) and V = a1·ln(1 + x/(Rb·s1)) + x.
// Its share of the time is C·∫ V'(x)/I(x) dx: the part that behaves as 1/x
// near zero in closed form, the rest, bounded, by Gauss-Legendre.

#include <array>

struct LogDrop {
  double volts_per_e = 0; // a; 0: no such part
  double scale_amperes = 1;
};

struct DarlingtonDrop {
  LogDrop driver;         // a1, s1: the first transistor's base-emitter junction
  double bypass_ohms = 0; // Rb, across the output transistor's base and emitter
  LogDrop output;         // a2, s2: the output transistor's base-emitter junction

  bool present() const { return driver.volts_per_e > 0; }
  // The voltage across Rb carrying a current, and the current for it.
  double bypass_volts(double amperes) const;
  double amperes(double bypass_volts) const;
  double volts(double amperes) const;
  // It and dV/dI, with the voltage across Rb they come from.
  struct Point {
    double bypass_volts, volts, ohms;
  };
  Point at(double amperes) const;
  // ∫ V'(I)/I dI from `to` up to `from`: the time over C; the same between
  // the voltages across Rb those currents give.
  double seconds_per_farad(double from, double to) const;
  double seconds_per_farad_between(double from_bypass_volts, double to_bypass_volts) const;
};

// A current and how much more a volt more would drive: the path's
// conductance there.
struct PathCurrent {
  double amperes;
  double siemens;
  double bypass_volts = 0; // across the Darlington's Rb, when it is in the path
};

struct PathLaw {
  std::array<LogDrop, 2> drops{};
  double ohms = 0;
  DarlingtonDrop darlington{}; // a bipolar 555's output, when in the path

  // What the path drops carrying a current (more than minus the smallest
  // scale: backwards a diode passes no more than its saturation current).
  double volts(double amperes) const;
  // The current with `volts` across the path, backwards too.
  PathCurrent current(double volts) const;
  // The time for the current to fall from `from` to `to` (both forward,
  // `to` the smaller), C charging or discharging through the path.
  double seconds(double farads, double from, double to) const;
  // The same between two currents current() found: the Darlington's
  // voltages they came with are not looked for again.
  double seconds(double farads, const PathCurrent &from, const PathCurrent &to) const;
  // The current `seconds` after it was `from`: the inverse of seconds().
  double amperes_after(double farads, double from, double seconds) const;
};
