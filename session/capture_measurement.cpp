/*
 * Reads a capture, from one file or by joining two, and analyses the session's kept build with the
 * request's 555 to get its parts and Monte Carlo. It then extracts the envelope trace from the
 * capture's channels and diagnoses it against those parts, using percentile windows when the knob
 * setting is known. The diagnosed knob travel and the 555 the capture behaves as then give the
 * build's realistic stages. Each step returns its Refusal at once, and nothing here writes to the
 * session; measured_note turns a measured build into a playable recording aligned on the gate's
 * rise.
 */
#include "session/capture_measurement.h"

#include "capture/capture_summary.h"
#include "capture/join_captures.h"
#include "capture/read_capture.h"
#include "engine/envelope.h"
#include "engine/realistic_formulas.h"
#include "session/design_session.h"

namespace {

// The bench's windows at a setting: each stage's 5th to 95th percentile of
// the Monte Carlo's real builds, as the lab sheet prints them.
std::array<Range, kStageCount> windows_at(const MonteCarlo &monte, bool at_max) {
  // For each stage, the Monte Carlo's percentiles at the chosen setting give the window: p5 = 0.10
  // s and p95 = 0.14 s give the range {0.10, 0.14}.
  std::array<Range, kStageCount> windows{};
  for (int i = 0; i < kStageCount; ++i) {
    const Percentiles &p = at_max ? monte.stages[i].max : monte.stages[i].min;
    windows[static_cast<std::size_t>(i)] = {p.p5, p.p95};
  }
  return windows;
}

} // namespace

const TimerModel &measured_timer(const MeasureRequest &request) {
  // The request's own model when it has one, else the model looked up by the name "ne555".
  return request.model ? *request.model : *timer_model("ne555");
}

Result<capture::Capture> read_measurement(const MeasureRequest &request) {
  auto first = capture::read_capture(request.file);
  // With no second file, or with a first file already refused, the first result is returned as it
  // is, and the second file is never read.
  if (request.file2.empty() || std::holds_alternative<Refusal>(first)) {
    return first;
  }
  auto second = capture::read_capture(request.file2);
  if (const auto *refusal = std::get_if<Refusal>(&second)) {
    const std::u8string name = request.file2.filename().u8string();
    // Only the second file's refusal carries the file's name, because a refusal of the first
    // returns earlier.
    return Refusal{std::string(name.begin(), name.end()) + " : " + refusal->message};
  }
  return capture::join_captures(std::move(std::get<capture::Capture>(first)),
                                std::move(std::get<capture::Capture>(second)));
}

Result<MeasuredBuild> measure_build(const DesignSession &session, const capture::Capture &capture,
                                    const MeasureRequest &request) {
  const TimerModel &model = measured_timer(request);
  // Default tolerances except the 555, which is the measuring model, so the Monte Carlo draws
  // builds with that timer.
  ToleranceSettings settings;
  settings.timer = &model;
  // Worked out aside: the session's noted tolerances (which the envelope's
  // bands of builds follow) stay the user's.
  const auto analysed =
      work_out_analysis(session.analysis_input({settings, &model, AnalysisRequest::Build::kept}))
          .analysis;
  if (const auto *refusal = std::get_if<Refusal>(&analysed)) {
    return *refusal;
  }
  const DesignAnalysis &analysis = std::get<DesignAnalysis>(analysed);
  auto trace = diagnosis::envelope_trace(capture, request.channels);
  if (const auto *refusal = std::get_if<Refusal>(&trace)) {
    return *refusal;
  }
  std::optional<std::array<Range, kStageCount>> windows;
  const auto *tolerance = std::get_if<ToleranceOutcome>(&analysis.tolerance);
  // Windows are built only when the knob guess is known and the analysis produced a
  // ToleranceOutcome; otherwise the diagnosis runs without windows.
  if (request.guess != diagnosis::KnobGuess::unknown && tolerance) {
    windows = windows_at(tolerance->monte, request.guess == diagnosis::KnobGuess::at_max);
  }
  auto found = diagnosis::diagnose_capture(std::get<diagnosis::EnvelopeTrace>(trace),
                                           analysis.parts, model, request.guess, windows);
  if (const auto *refusal = std::get_if<Refusal>(&found)) {
    return *refusal;
  }
  // The design is left empty here because it depends on the travel and the 555 that the diagnosis
  // has just found.
  MeasuredBuild measured{capture::capture_summary(capture),
                         std::move(std::get<diagnosis::EnvelopeTrace>(trace)),
                         std::move(std::get<diagnosis::CaptureDiagnosis>(found)),
                         analysis.parts,
                         {}};
  const diagnosis::CaptureDiagnosis &d = measured.found;
  // A 555 recognised in the capture takes the place of the requested one for the design figures.
  const TimerModel &seen = d.timer_seen ? *d.timer_seen : model;
  const RealisticStages design =
      realistic_stages(measured.parts.build, knob_travel(measured.parts.build, d.diagnosis.travel),
                       seen, measured.parts.note);
  measured.design = {design.attack, design.decay, design.sustain, design.release};
  return measured;
}

std::optional<MeasuredBuild> measured_kept_capture(const DesignSession &session) {
  const std::optional<KeptCapture> &kept = session.kept_capture();
  if (!kept) {
    return std::nullopt;
  }
  auto measured = measure_build(session, kept->capture, kept->request);
  // A refusal is dropped here and looks the same to the caller as having no kept capture.
  if (MeasuredBuild *found = std::get_if<MeasuredBuild>(&measured)) {
    return std::move(*found);
  }
  return std::nullopt;
}

MeasuredNote measured_note(const MeasuredBuild &m, double frequency, synth::Wave wave) {
  const diagnosis::FittedStages &fit = m.found.fit;
  auto recording = std::make_shared<synth::RecordedEnvelope>();
  for (std::size_t i = 0; i < m.trace.seconds.size(); ++i) {
    // Samples before the gate's rise are dropped and the rest shifted to start at zero: with
    // gate_on = 0.2 s, a sample at 0.25 s becomes 0.05 s.
    if (m.trace.seconds[i] >= fit.gate_on) {
      recording->points.push_back({m.trace.seconds[i] - fit.gate_on, m.trace.volts[i]});
    }
  }
  recording->gate = fit.gate_off - fit.gate_on;
  recording->peak = fit.peak;
  Envelope span = envelope(m.parts.build, recording->gate);
  // The envelope comes from the build for the recorded gate, but its duration is replaced by the
  // recording's last time, or 0 when no sample lies after the gate's rise.
  span.duration = recording->points.empty() ? 0 : recording->points.back().seconds;
  const synth::NoteRequest note{recording->gate, frequency, wave, 0.0};
  return {{m.parts.build, nullptr, std::move(recording)}, span, note};
}
