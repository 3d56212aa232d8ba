#pragma once

// An envelope measured on a real build and played back as it was recorded:
// the curve from the gate's rise, its key let go where the recording's was.
// The voice's gate does not move it: the hand that held the key is in the
// recording. What "Écouter la mesure" plays through the same voice as the
// design's note.

#include <memory>
#include <vector>

#include "engine/envelope.h"

namespace synth {

struct RecordedEnvelope {
  std::vector<EnvelopePoint> points; // from the gate's rise, in time order
  double gate;                       // seconds the key was held
  double peak;                       // the 555's threshold as the build showed it
};

class RecordedFollower {
public:
  explicit RecordedFollower(std::shared_ptr<const RecordedEnvelope> recording);

  void press(); // from the recording's start
  void release() {}
  void advance(double seconds);

  double volts() const;
  double threshold() const { return recording_->peak; }
  bool gate() const { return seconds_ < recording_->gate; }
  // Once the recording is over: the amplifier then shuts.
  bool release_over() const;

private:
  std::shared_ptr<const RecordedEnvelope> recording_;
  double seconds_;
  std::size_t at_ = 0; // the last point at or before `seconds_`
};

} // namespace synth
