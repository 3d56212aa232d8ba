#pragma once

// A scope's capture of the student's build as the session keeps it: the
// file's content and how to read it (which channel is which, where the
// knobs stood, the bench's 555). What is made of it against the build in
// use is capture_measurement.h's.

#include <filesystem>
#include <string>

#include "capture/capture.h"
#include "diagnosis/envelope_trace.h"
#include "diagnosis/part_candidates.h"
#include "engine/timer_models.h"

struct MeasureRequest {
  std::filesystem::path file;
  std::filesystem::path file2; // the gate's file; empty: none
  diagnosis::ChannelChoice channels;
  diagnosis::KnobGuess guess = diagnosis::KnobGuess::unknown;
  const TimerModel *model = nullptr; // the bench's 555; none: a bipolar NE555
};

// A capture the user opened and how it is read, kept by the session so that
// every view (and a lab sheet written after it) measures the build in use
// with it.
struct KeptCapture {
  capture::Capture capture;
  MeasureRequest request;
  std::string name; // the file's name, as the user knows it
};
