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

#include <array>

struct LogDrop {
  double volts_per_e = 0; // a; 0: no such part
  double scale_amperes = 1;
};

// A current and how much more a volt more would drive: the path's
// conductance there.
struct PathCurrent {
  double amperes;
  double siemens;
};

struct PathLaw {
  std::array<LogDrop, 2> drops{};
  double ohms = 0;

  // What the path drops carrying a current (more than minus the smallest
  // scale: backwards a diode passes no more than its saturation current).
  double volts(double amperes) const;
  // dV/dI: the resistance the path shows to a small change of its current.
  double ohms_at(double amperes) const;
  // The current with `volts` across the path, backwards too.
  PathCurrent current(double volts) const;
  // The time for the current to fall from `from` to `to` (both forward,
  // `to` the smaller), C charging or discharging through the path.
  double seconds(double farads, double from, double to) const;
  // The current `seconds` after it was `from`: the inverse of seconds().
  double amperes_after(double farads, double from, double seconds) const;
};
