#pragma once

// The plot of an envelope: both curves, the thresholds, axes in seconds and
// volts, labels in French.

#include "documents/figure.h"
#include "engine/design_sheet.h"
#include "engine/envelope.h"
#include "engine/envelope_spread.h"
#include "engine/timer_models.h"

Figure envelope_figure(const Envelope &envelope, double width, double height);

// Two more curves over the plot, dashed in the colours of the formulas' (a
// simulation's, say), with the legend `legend` under the plot's title.
void overlay_curves(Figure &figure, const Envelope &envelope,
                    const std::vector<EnvelopePoint> &at_min,
                    const std::vector<EnvelopePoint> &at_max, const std::string &legend);

// A real 555's simulated curves over the plot, dashed, with the legend that
// names the simulator and the 555: as the envelope dialog's "Simuler", the
// calculator's `simulate svg=` and the lab sheet draw them.
void overlay_simulation(Figure &figure, const Envelope &envelope,
                        const std::vector<EnvelopePoint> &at_min,
                        const std::vector<EnvelopePoint> &at_max, const TimerModel &model);

// A scope's capture over the plot, its time counted from the gate's rise:
// the measured points in their own colour, the curve fitted to them thin
// over them, a tick at each cut of the stages (the gate's rise, the peak,
// the gate's fall), and the legend `legend` under the plot's title.
void overlay_measurement(Figure &figure, const Envelope &envelope,
                         const std::vector<EnvelopePoint> &measured,
                         const std::vector<EnvelopePoint> &fitted, const std::vector<double> &cuts,
                         const std::string &legend);

// The cahier des charges over the plot, as pale windows that the curves at
// the potentiometers' two ends must frame: the attack's times at the 2/3 Vcc
// peak, the decay's end and then the sustain's levels until the note ends,
// the release's end near 0 V; each named in its colour where it fits.
void overlay_requirements(Figure &figure, const Envelope &envelope, const DesignSheet &sheet);

// Where real builds put the curves: for each setting, a see-through band in
// its curve's colour between the 5th and 95th percentiles of the builds at
// each instant, with a legend that says what the bands are.
void overlay_build_spread(Figure &figure, const Envelope &envelope, const EnvelopeSpread &spread);

// The plot in words, for a screen reader: the gate, and each setting's
// attack, decay, sustain and release as read off its curve.
std::string envelope_words(const Envelope &envelope);

// The overlays' legends as the plot prints them, which its words for a
// screen reader repeat while they are shown.
inline constexpr const char *kRequirementsLegend = "Zones pâles : le cahier des charges";
std::string build_spread_legend(const EnvelopeSpread &spread);

// What the plot shows while there is no curve to draw: that there is none,
// and `reason`, which says what to do, broken into lines to fit the width.
Figure no_curve_figure(double width, double height, const std::string &reason);

// Where a note being heard stands on the plot of `envelope`: a line at its
// time and a bar at its voltage, in the colour of its setting.
void mark_note_place(Figure &figure, const Envelope &envelope, double seconds, double volts,
                     bool at_max);

// Where the envelope of the key played last stands: `seconds` after the key
// went down (the plot's right edge once later), at its voltage, in the
// keyboard's own colour: its setting lies anywhere between the two curves,
// and its gate is the hand's, not the one typed.
void mark_key_place(Figure &figure, const Envelope &envelope, double seconds, double volts);
