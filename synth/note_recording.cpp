/*
 * Renders the dialog's note sequence to 16-bit samples at the recording rate, and from there to
 * WAV bytes. fits_recording counts two notes when no travel is set, because the sequence then
 * plays the minimum and then the maximum, each lasting the plot's whole duration.
 */
#include "synth/note_recording.h"

#include <algorithm>
#include <cmath>

#include "synth/wav_file.h"

namespace synth {

namespace {

std::int16_t pcm(double sample) {
  // A sample of 1 becomes 16383.5, rounded to 16384. The clamp stops an overshooting edge from
  // wrapping around when it is cast.
  const double scaled = std::round(sample * kRecordingLevel * 32767);
  return static_cast<std::int16_t>(std::clamp(scaled, -32768.0, 32767.0));
}

} // namespace

bool fits_recording(const Envelope &envelope, const NoteRequest &note) {
  return (note.travel ? 1 : 2) * envelope.duration <= kLongestRecording;
}

std::string note_wav(const EnvelopeSource &source, const Envelope &envelope,
                     const NoteRequest &note) {
  return wav_bytes(record_note(source, envelope, note), kRecordingRate);
}

std::vector<std::int16_t> record_note(const EnvelopeSource &source, const Envelope &envelope,
                                      const NoteRequest &note) {
  NoteSequence sequence(source, envelope, note, kRecordingRate);
  std::vector<std::int16_t> samples;
  samples.reserve(static_cast<std::size_t>(sequence.notes()) *
                  static_cast<std::size_t>(sequence.note_samples()));
  while (!sequence.done()) {
    samples.push_back(pcm(sequence.next()));
  }
  return samples;
}

} // namespace synth
