#include "synth/note_sequence.h"

#include <cmath>

namespace synth {

NoteSequence::NoteSequence(const BuildValues &build, const Envelope &envelope,
                           const NoteRequest &note, int rate)
    : build_(build), note_(note), rate_(rate), length_(std::lround(envelope.duration * rate)),
      release_at_(std::lround(note.gate * rate)) {
  start(0);
}

void NoteSequence::start(int setting) {
  setting_ = setting;
  position_ = 0;
  voice_.emplace(build_, knob_setting(build_, setting), note_.wave, note_.frequency, rate_);
  voice_->press();
}

double NoteSequence::next() {
  if (done())
    return 0;
  if (position_ == release_at_)
    voice_->release();
  const double sample = voice_->next();
  if (++position_ == length_) {
    if (setting_ == 0)
      start(1);
    else
      setting_ = 2;
  }
  return sample;
}

} // namespace synth
