#pragma once

// The note the envelope dialog plays and saves, sample by sample: one key held
// for the gate at the potentiometers' minimum setting, then the same at their
// maximum, each heard for the whole time the plot covers.

#include <optional>

#include "engine/envelope.h"
#include "synth/voice.h"

namespace synth {

struct NoteRequest {
  double gate;      // seconds
  double frequency; // Hz
  Wave wave;
};

class NoteSequence {
public:
  NoteSequence(const BuildValues &build, const Envelope &envelope, const NoteRequest &note,
               int rate);

  bool done() const { return setting_ == 2; }
  // The next sample of the voice (see Voice::next); 0 once done.
  double next();
  // The envelope voltage of the note sounding now, and which setting it is
  // (0: minimum, 1: maximum).
  double volts() const { return voice_->envelope().volts(); }
  int setting() const { return setting_; }
  // Samples into the current note.
  long position() const { return position_; }

  long note_samples() const { return length_; }

private:
  void start(int setting);

  BuildValues build_;
  NoteRequest note_;
  int rate_;
  long length_;     // of each note
  long release_at_; // the sample of the key's release within a note
  std::optional<Voice> voice_;
  int setting_ = 0;
  long position_ = 0;
};

} // namespace synth
