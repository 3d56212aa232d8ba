#pragma once

// The envelope of the build in use as the views plot it and play it, and
// how far the builds a tolerance analysis drew stray from it: the envelope
// window, the calculator's "envelope" and the lab sheet draw the same curves.

#include <optional>

#include "engine/envelope.h"
#include "engine/envelope_spread.h"
#include "session/design_session.h"

// The key held as long as the build suggests: long enough to see the sustain
// of the slower curve.
double suggested_gate(const BuildValues &build);

// The envelope of the parts' build for a key held `gate` seconds; unset:
// as long as the build suggests.
Envelope build_envelope(const DesignParts &parts, std::optional<double> gate);

// The spread around `nominal` (the parts' envelope) of the builds the
// session's last tolerance analysis drew; none before any analysis ran.
std::optional<EnvelopeSpread> analysed_spread(const DesignSession &session,
                                              const DesignParts &parts, const Envelope &nominal);
