#pragma once

// How far real builds stray from the plotted envelope: the parts drawn
// within their tolerances as the tolerance analysis draws them (the same
// seed gives the same first builds), each build's curves read at the
// nominal plot's instants, and at each instant the 5th and 95th percentiles
// of the capacitor's voltage, at both settings of the potentiometers. The
// builds follow the same model as the plotted curves (the formulas' 555):
// their spread comes from R and C alone.

#include <vector>

#include "engine/design_parts.h"
#include "engine/envelope.h"
#include "engine/tolerance.h"

// Where nine builds out of ten of one setting lie, instant by instant.
struct CurveSpread {
  std::vector<EnvelopePoint> low;  // the 5th percentile, at the nominal curve's instants
  std::vector<EnvelopePoint> high; // the 95th
};

struct EnvelopeSpread {
  int builds;
  CurveSpread at_min, at_max;
};

// A plot needs a few hundred builds, not the analysis' thousands: with 400,
// the binomial spread of the 5 % rank is √(0.05 × 0.95 / 400) ≈ 1.1 %, so an
// edge of a band lands within about 1 % of the band's height of where a
// million builds would put it, under a pixel on the plot; and 400 builds of
// two curves of some 2000 points take a few tens of milliseconds.
inline constexpr int kSpreadBuilds = 400;

// The spread of `nominal` (the envelope of `parts`' nominal build) over the
// first min(settings.runs, kSpreadBuilds) builds of the analysis.
EnvelopeSpread envelope_spread(const DesignParts &parts, const ToleranceSettings &settings,
                               const Envelope &nominal);
