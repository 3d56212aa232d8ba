/*
 * Session-side wrappers over the engine's envelope functions: an unset gate falls back to the
 * build's default, and a spread exists only once the session has noted analysed tolerances.
 */
#include "session/build_envelope.h"

double suggested_gate(const BuildValues &build) { return default_gate(build); }

Envelope build_envelope(const DesignParts &parts, std::optional<double> gate) {
  return envelope(parts.build, gate ? *gate : suggested_gate(parts.build));
}

std::optional<EnvelopeSpread> analysed_spread(const DesignSession &session,
                                              const DesignParts &parts, const Envelope &nominal) {
  const std::optional<ToleranceSettings> &tolerances = session.analysed_tolerances();
  if (!tolerances) {
    return std::nullopt;
  }
  return envelope_spread(parts, *tolerances, nominal);
}
