#pragma once

// A scope's capture of the student's build, measured against the build in
// use: read (one file, or the envelope's and the gate's when the scope saves
// one channel a file), fitted with the bench's 555, judged against the lab
// sheet's windows at the knobs' setting, diagnosed. One place for what the
// calculator's "measure" prints and what the envelope window, its
// diagnosis and the lab sheet show.

#include <array>
#include <filesystem>
#include <optional>
#include <string>

#include "diagnosis/capture_diagnosis.h"
#include "engine/design_parts.h"
#include "engine/refusal.h"
#include "session/kept_capture.h"
#include "synth/envelope_source.h"
#include "synth/note_sequence.h"

class DesignSession;

// The 555 a request measures with.
const TimerModel &measured_timer(const MeasureRequest &request);

// The capture as read, or why not (the importer's French, with the file's
// name when there are two).
Result<capture::Capture> read_measurement(const MeasureRequest &request);

struct MeasuredBuild {
  std::string summary; // the capture in one French line
  diagnosis::EnvelopeTrace trace;
  diagnosis::CaptureDiagnosis found;
  DesignParts parts; // the build it was measured against
  // What that build gives at the setting (the one fitted when unknown),
  // with the 555 the capture behaves as: beside each measurement.
  std::array<std::optional<double>, kStageCount> design;
};

// The capture against the session's build in use (the robust design while
// one is kept), or why it cannot be fitted. Changes nothing in the session.
Result<MeasuredBuild> measure_build(const DesignSession &session, const capture::Capture &capture,
                                    const MeasureRequest &request);

// The capture the session keeps, measured against the build in use; none
// when there is none or it cannot be fitted.
std::optional<MeasuredBuild> measured_kept_capture(const DesignSession &session);

// The measured envelope as the voices play it, beside the design's note:
// the recording from the gate's rise, the key held as long as it was, the
// note heard until the recording ends.
struct MeasuredNote {
  synth::EnvelopeSource source;
  Envelope span; // its duration: the recording's
  synth::NoteRequest note;
};
MeasuredNote measured_note(const MeasuredBuild &measured, double frequency, synth::Wave wave);
