#pragma once

// A student's capture drawn over the envelope of the build it was measured
// against: the design's two curves as the envelope window draws them, the
// measured points, the fitted curve and the cuts of the stages, named by
// the capture's summary. The envelope window, the calculator's "measure
// svg=" and the lab sheet draw it alike.

#include <string>

#include "diagnosis/capture_diagnosis.h"
#include "diagnosis/envelope_trace.h"
#include "documents/figure.h"
#include "engine/design_parts.h"
#include "engine/envelope.h"

// Over an envelope figure already drawn for `envelope`.
void overlay_capture(Figure &figure, const Envelope &envelope,
                     const diagnosis::EnvelopeTrace &trace, const diagnosis::FittedStages &fit,
                     const BuildValues &design, const std::string &summary);

// The whole figure: the build's envelope for the note the capture held.
Figure measurement_figure(const diagnosis::EnvelopeTrace &trace, const diagnosis::FittedStages &fit,
                          const DesignParts &parts, const std::string &summary, double width,
                          double height);
