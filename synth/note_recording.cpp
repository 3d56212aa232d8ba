#include "synth/note_recording.h"

#include <algorithm>
#include <cmath>

#include "synth/voice.h"
#include "synth/wav_file.h"

namespace synth {

namespace {

std::int16_t pcm(double sample) {
  const double scaled = std::round(sample * kRecordingLevel * 32767);
  return static_cast<std::int16_t>(std::clamp(scaled, -32768.0, 32767.0));
}

} // namespace

long gate_samples(double gate) { return std::lround(gate * kRecordingRate); }

bool fits_recording(const Envelope &envelope) { return 2 * envelope.duration <= kLongestRecording; }

std::string note_wav(const BuildValues &build, const Envelope &envelope, const NoteRequest &note) {
  return wav_bytes(record_note(build, envelope, note), kRecordingRate);
}

std::vector<std::int16_t> record_note(const BuildValues &build, const Envelope &envelope,
                                      const NoteRequest &note) {
  const long length = std::lround(envelope.duration * kRecordingRate);
  const long release_at = gate_samples(note.gate);
  std::vector<std::int16_t> samples;
  samples.reserve(2 * static_cast<std::size_t>(length));
  for (const double travel : {0.0, 1.0}) {
    Voice voice(build, knob_setting(build, travel), note.wave, note.frequency, kRecordingRate);
    voice.press();
    for (long i = 0; i < length; ++i) {
      if (i == release_at)
        voice.release();
      samples.push_back(pcm(voice.next()));
    }
  }
  return samples;
}

} // namespace synth
