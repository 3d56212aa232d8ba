#pragma once

// The envelope of the build in use for a held note, as the envelope window
// shows it and plays it: the formulas' curves at both ends of the knobs, the
// circuit simulated with a real 555 when asked, and the spread of the last
// tolerance analysis' builds around the curves.

#include "engine/envelope.h"
#include "engine/envelope_spread.h"
#include "session/design_session.h"
#include "simulator/simulator.h"

#include <optional>

// The key held as long as the build suggests: long enough for the attack
// and the decay to end, with the release after it.
double suggested_gate(const BuildValues &build);

// The formulas' envelope of a build for a key held `gate` seconds.
Envelope note_envelope(const BuildValues &build, double gate);

// The spread of the builds the session's last tolerance analysis drew, around
// `envelope`; none before any analysis, or while the sheet gives no parts.
std::optional<EnvelopeSpread> builds_spread(const DesignSession &session, const Envelope &envelope);

// The circuit of `build` simulated with `timer` (none: the formulas' 555) for
// the note `envelope` is of, or why it cannot run.
struct SimulatedNote {
  SimulatedEnvelope curves;
  const TimerModel *timer; // never null: the 555 simulated
};
Result<SimulatedNote> simulate_note(const BuildValues &build, const Envelope &envelope,
                                    std::string_view timer_name);
