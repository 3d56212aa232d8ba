/*
 * Plays a recorded curve back by elapsed time alone. press rewinds; advance moves a cursor to the
 * last point not after the elapsed time; volts interpolates linearly towards the next point, never
 * below zero.
 */
#include "synth/recorded_envelope.h"

#include <algorithm>

namespace synth {

RecordedFollower::RecordedFollower(std::shared_ptr<const RecordedEnvelope> recording)
    : recording_(std::move(recording)),
      // Before a press, the recording is over: nothing sounds.
      seconds_(recording_->points.empty() ? 0 : recording_->points.back().seconds) {}

void RecordedFollower::press() {
  seconds_ = 0;
  at_ = 0;
}

void RecordedFollower::advance(double seconds) {
  seconds_ += seconds;
  const std::vector<EnvelopePoint> &points = recording_->points;
  // The cursor only moves forward, so each point is passed at most once per press.
  while (at_ + 1 < points.size() && points[at_ + 1].seconds <= seconds_) {
    ++at_;
  }
}

double RecordedFollower::volts() const {
  const std::vector<EnvelopePoint> &points = recording_->points;
  if (points.empty() || release_over()) {
    return 0;
  }
  if (at_ + 1 >= points.size() || seconds_ <= points[at_].seconds) {
    return std::max(0.0, points[at_].volts);
  }
  const EnvelopePoint &a = points[at_], &b = points[at_ + 1];
  // Between 1 V at 0.1 s and 3 V at 0.3 s, a time of 0.2 s gives a share of 0.5 and 2 V.
  const double share = (seconds_ - a.seconds) / (b.seconds - a.seconds);
  return std::max(0.0, a.volts + share * (b.volts - a.volts));
}

bool RecordedFollower::release_over() const {
  return recording_->points.empty() || seconds_ >= recording_->points.back().seconds;
}

} // namespace synth
