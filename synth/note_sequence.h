#pragma once

// The note the envelope dialog plays and saves, sample by sample: one key held
// for the gate at the potentiometers' minimum setting, then the same at their
// maximum, each heard for the whole time the plot covers; or one such note
// at a travel of the potentiometers between the two.

#include <optional>
#include <vector>

#include "engine/envelope.h"
#include "synth/envelope_source.h"
#include "synth/voice.h"

namespace synth {

struct NoteRequest {
  double gate;      // seconds
  double frequency; // Hz
  Wave wave;
  std::optional<double> travel = std::nullopt; // unset: the minimum, then the maximum
};

class NoteSequence {
public:
  NoteSequence(const EnvelopeSource &source, const Envelope &envelope, const NoteRequest &note,
               int rate);

  bool done() const { return note_ == travels_.size(); }
  // The next sample of the voice (see Voice::next); 0 once done.
  double next();
  // The envelope voltage of the note sounding now, and which it is (0: the
  // first, at the minimum or the travel asked for; 1: at the maximum).
  double volts() const { return voice_->envelope().volts(); }
  int setting() const { return static_cast<int>(note_); }
  // Samples into the current note.
  long position() const { return position_; }

  long note_samples() const { return length_; }
  int notes() const { return static_cast<int>(travels_.size()); }

private:
  void start(std::size_t note);

  EnvelopeSource source_;
  NoteRequest note_request_;
  std::vector<double> travels_;
  int rate_;
  long length_;     // of each note
  long release_at_; // the sample of the key's release within a note
  long close_at_;   // the sample where the amplifier starts to shut, if it must
  std::optional<Voice> voice_;
  std::size_t note_ = 0;
  long position_ = 0;
};

} // namespace synth
