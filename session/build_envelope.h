#pragma once

// The envelope of the build in use as the views plot it and play it, and
// how far the builds a tolerance analysis drew stray from it: the envelope
// window, the calculator's "envelope" and the lab sheet draw the same curves.

#include <optional>

#include "engine/envelope.h"
#include "engine/envelope_spread.h"
#include "session/design_session.h"

// The envelope of the parts' build for a key held `gate` seconds; unset:
// long enough to see the sustain of the slower curve.
Envelope build_envelope(const DesignParts &parts, std::optional<double> gate);

// The spread around `nominal` (the parts' envelope) of the builds the
// session's last tolerance analysis drew; none before any analysis ran.
std::optional<EnvelopeSpread> analysed_spread(const DesignSession &session,
                                              const DesignParts &parts, const Envelope &nominal);
