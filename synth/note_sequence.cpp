#include "synth/note_sequence.h"

#include <cmath>

namespace synth {

namespace {

// The formulas' release has fallen some 50 dB by the end of the plot's time,
// and the note ends there as it is. A circuit's may still be under way, or
// (real diodes) stalled on D3's drop for good, and a recording ends where
// the scope stopped: the amplifier shuts over the note's last moments, so
// that the next note or the silence does not click.
long closing_sample(const EnvelopeSource &source, long length, int rate) {
  if (source.model == nullptr && !source.recording) {
    return length;
  }
  return std::max(0L, length - std::lround(kClosingSeconds * rate));
}

} // namespace

NoteSequence::NoteSequence(const EnvelopeSource &source, const Envelope &envelope,
                           const NoteRequest &note, int rate)
    : source_(source), note_request_(note),
      travels_(note.travel ? std::vector<double>{*note.travel} : std::vector<double>{0, 1}),
      rate_(rate), length_(std::lround(envelope.duration * rate)),
      release_at_(std::lround(note.gate * rate)), close_at_(closing_sample(source, length_, rate)) {
  start(0);
}

void NoteSequence::start(std::size_t note) {
  note_ = note;
  position_ = 0;
  voice_.emplace(source_, travels_[note], note_request_.wave, note_request_.frequency, rate_);
  voice_->press();
}

double NoteSequence::next() {
  if (done()) {
    return 0;
  }
  if (position_ == release_at_) {
    voice_->release();
  }
  if (position_ == close_at_) {
    voice_->close();
  }
  const double sample = voice_->next();
  if (++position_ == length_) {
    if (note_ + 1 < travels_.size()) {
      start(note_ + 1);
    } else {
      note_ = travels_.size();
    }
  }
  return sample;
}

} // namespace synth
