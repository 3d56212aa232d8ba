#pragma once

#include "engine/robust_design.h"

// What a user may ask of the analysis, the same in the dialogs and in
// adsr555-calc: each front end words its refusal, the numbers live here.

struct Limit {
  double lowest;
  double highest;
  bool lowest_allowed; // false: only values above `lowest`

  constexpr bool allows(double value) const {
    return (lowest_allowed ? value >= lowest : value > lowest) && value <= highest;
  }
};

// How far a part may be below its value, in percent: a part that may vanish
// altogether is no part.
inline constexpr Limit kPartBelowPercent = {0, 99.999, true};
// How far a capacitor may be above its value (an electrolytic: up to +80 %,
// and more for the old ones).
inline constexpr Limit kCapacitorAbovePercent = {0, 1000, true};
// Builds drawn by the Monte Carlo: ten million take about two seconds.
inline constexpr Limit kMonteCarloRuns = {1, 10'000'000, true};
// The share of good builds a robust design is made for, in percent.
inline constexpr Limit kRobustTargetPercent = {kSmallestTargetPercent, kLargestTargetPercent, true};
// How long a key is held, in seconds.
inline constexpr Limit kGateSeconds = {0, 3600, false};
// The potentiometers' travel the envelope's note is played at, in percent:
// from every knob at zero (0) to full travel (100), as the dialog's slider.
inline constexpr Limit kPotsTravelPercent = {0, 100, true};

// The envelope's picture in saved files, whatever the size of the window.
struct SavedFigure {
  double width;
  double height;
  const char *title;
};
inline constexpr SavedFigure kEnvelopeFile = {800, 450, "Enveloppe ADSR"};
