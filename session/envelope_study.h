#pragma once

// The envelope of the build in use for a held note, as the envelope window
// shows it and plays it: the formulas' curves at both ends of the knobs, the
// circuit simulated with a real 555 when asked, and the spread of the last
// tolerance analysis' builds around the curves. One study for each window
// that shows the envelope; the session's design is the build it studies.

#include "session/build_envelope.h"
#include "session/design_session.h"
#include "simulator/simulator.h"

#include <optional>
#include <string>

// The circuit of the build simulated with a real 555 for the note.
struct SimulatedNote {
  SimulatedEnvelope curves;
  const TimerModel *timer; // the 555 simulated, never null
};

class NoteStudy {
public:
  // The session's build in use, studied afresh: the curves go until a note
  // is held (`hold`), and so does any simulation, which was of another
  // build. While the sheet gives no parts, there is no build and `reason`
  // says why.
  void follow_design(const DesignSession &session);
  // The note held `gate` seconds: the formulas' curves for it. A simulation
  // was of another note: its curves go, and the voices follow the formulas'
  // 555 again. Nothing without a build.
  void hold(double gate, const DesignSession &session);
  // The circuit simulated with the 555 named ("ne555", "cmos", "ideal")
  // for the note held: kept, and played, until the note or the build changes;
  // or why it cannot run (any simulation before it is dropped too).
  Result<SimulatedNote> simulate(std::string_view timer_name);
  void forget_simulation() { simulated_.reset(); }
  // Whether the spread of the builds is shown; computed while a tolerance
  // analysis has run, and again when it runs with other tolerances.
  void show_builds(bool shown, const DesignSession &session);
  void follow_tolerances(const DesignSession &session);

  const BuildValues *build() const { return parts_ ? &parts_->build : nullptr; }
  const std::string &reason() const { return reason_; }
  const std::optional<Envelope> &envelope() const { return envelope_; }
  const std::optional<SimulatedNote> &simulated() const { return simulated_; }
  // The 555 the voices follow: the simulated one, else none (the formulas').
  const TimerModel *played_timer() const { return simulated_ ? simulated_->timer : nullptr; }
  bool builds_shown() const { return builds_; }
  const std::optional<EnvelopeSpread> &spread() const { return spread_; }

private:
  std::optional<DesignParts> parts_;
  std::string reason_;
  std::optional<Envelope> envelope_;
  std::optional<SimulatedNote> simulated_;
  bool builds_ = false;
  std::optional<EnvelopeSpread> spread_;
};
