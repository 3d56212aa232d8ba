#pragma once

// The plot of an envelope: both curves, the thresholds, axes in seconds and
// volts, labels in French.

#include "envelope.h"
#include "figure.h"

Figure envelope_figure(const Envelope &envelope, double width, double height);
