#pragma once

// The student's measurement on the lab sheet, when a capture was compared
// with the build before the sheet was written: the capture over the
// envelope, the stages against their windows, the diagnosis. A section of
// its own at the sheet's end, in the corrigé and the student's sheet alike
// (it is the student's own bench).

#include <string>

#include "diagnosis/capture_diagnosis.h"
#include "diagnosis/envelope_trace.h"
#include "engine/design_parts.h"

struct MeasurementOnSheet {
  std::string file_name; // the capture's file, as the student named it
  std::string summary;   // "Rigol, 2 voies, 1200 points, 1,76 ms par point"
  const diagnosis::EnvelopeTrace &trace;
  const diagnosis::CaptureDiagnosis &found;
  const DesignParts &parts; // the build it was measured against
  std::array<std::optional<double>, kStageCount> design;
};

// The section, numbered as the sheet goes on.
std::string measurement_section(const MeasurementOnSheet &measured, int number);
