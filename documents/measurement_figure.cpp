/*
 * Draws a student's capture over the envelope the build should give. measurement_figure first
 * works out that envelope for the note length the capture held (gate off minus gate on) and draws
 * it, then hands off to overlay_capture. overlay_capture thins the measured samples, samples the
 * fitted curve, shifts every time so the key press sits at zero, and adds both over the drawn
 * envelope.
 */
#include "documents/measurement_figure.h"

#include <algorithm>

#include "documents/envelope_figure.h"

namespace {

// Enough points for a figure a few thousand pixels wide.
constexpr std::size_t kDrawnPoints = 2000;
// The fitted curve is sampled at 1001 evenly spaced instants, both capture ends included.
constexpr int kFittedPoints = 1000;

} // namespace

void overlay_capture(Figure &figure, const Envelope &envelope,
                     const diagnosis::EnvelopeTrace &trace, const diagnosis::FittedStages &fit,
                     const BuildValues &design, const std::string &summary) {
  std::vector<EnvelopePoint> measured, fitted;
  // Draws every stride-th sample. For example, 12 000 samples give a stride of 6. Fewer than 4 000
  // samples give a stride of 1, so every sample is drawn.
  const std::size_t stride = std::max<std::size_t>(1, trace.volts.size() / kDrawnPoints);
  for (std::size_t i = 0; i < trace.volts.size(); i += stride) {
    measured.push_back({trace.seconds[i] - fit.gate_on, trace.volts[i]});
  }
  const double first = trace.seconds.front(), last = trace.seconds.back();
  for (int i = 0; i <= kFittedPoints; ++i) {
    const double t = first + (last - first) * i / kFittedPoints;
    fitted.push_back({t - fit.gate_on, diagnosis::fitted_volts(fit, design, t)});
  }
  // The three marks are the key press, the peak and the release, all taken from the fit and
  // shifted by gate_on.
  overlay_measurement(figure, envelope, measured, fitted,
                      {0, fit.peak_time - fit.gate_on, fit.gate_off - fit.gate_on},
                      "Mesure : " + summary);
}

Figure measurement_figure(const diagnosis::EnvelopeTrace &trace, const diagnosis::FittedStages &fit,
                          const DesignParts &parts, const std::string &summary, double width,
                          double height) {
  const Envelope expected = envelope(parts.build, fit.gate_off - fit.gate_on);
  Figure figure = envelope_figure(expected, width, height);
  overlay_capture(figure, expected, trace, fit, parts.build, summary);
  return figure;
}
