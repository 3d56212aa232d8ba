#include "session/envelope_study.h"

#include "engine/timer_models.h"

double suggested_gate(const BuildValues &build) { return default_gate(build); }

Envelope note_envelope(const BuildValues &build, double gate) { return envelope(build, gate); }

std::optional<EnvelopeSpread> builds_spread(const DesignSession &session,
                                            const Envelope &envelope) {
  const std::optional<ToleranceSettings> &tolerances = session.analysed_tolerances();
  if (!tolerances)
    return std::nullopt;
  const auto parts = session.build_parts();
  const DesignParts *found = std::get_if<DesignParts>(&parts);
  if (!found)
    return std::nullopt;
  return envelope_spread(*found, *tolerances, envelope);
}

Result<SimulatedNote> simulate_note(const BuildValues &build, const Envelope &envelope,
                                    std::string_view timer_name) {
  const TimerModel *timer = timer_model(timer_name);
  if (!timer)
    return Refusal{"Pas de 555 nommé « " + std::string(timer_name) + " » : " + timer_model_names() +
                   "."};
  auto result = simulate({build, timer, envelope.gate, envelope.duration});
  if (const Refusal *failure = std::get_if<Refusal>(&result))
    return *failure;
  return SimulatedNote{std::get<SimulatedEnvelope>(std::move(result)), timer};
}
