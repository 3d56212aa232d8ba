#pragma once

// The note the envelope dialog plays (see note_sequence.h), as a file.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/envelope.h"
#include "synth/note_sequence.h"

namespace synth {

inline constexpr int kRecordingRate = 48000;
// The note peaks at half of full scale: -6 dBFS, room for the rounding of
// the band-limited edges, and loud enough beside the tune.
inline constexpr double kRecordingLevel = 0.5;
// Ten minutes of sound at the most (about 55 MB): a longer one is a mistake.
inline constexpr double kLongestRecording = 600;

// The notes, one after the other, as 16-bit samples at kRecordingRate; the
// key is released at the sample nearest the gate's end after each start.
std::vector<std::int16_t> record_note(const EnvelopeSource &source, const Envelope &envelope,
                                      const NoteRequest &note);

// Whether the notes fit in kLongestRecording.
bool fits_recording(const Envelope &envelope, const NoteRequest &note);

// record_note as a WAV file.
std::string note_wav(const EnvelopeSource &source, const Envelope &envelope,
                     const NoteRequest &note);

} // namespace synth
