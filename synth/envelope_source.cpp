/*
 * Puts three envelope followers behind one voice-envelope interface. follower_of picks the
 * follower once, at construction. A recording comes first; otherwise a null model means the
 * formulas' follower and a model means the circuit's. Each call then forwards through std::visit
 * to whichever follower is held. Only release_over and at_rest, which have no meaning shared by
 * all three, look at the held type instead.
 */
#include "synth/envelope_source.h"

namespace synth {

namespace {

std::variant<EnvelopeFollower, CircuitFollower, RecordedFollower>
follower_of(const EnvelopeSource &source, double travel, double volts) {
  if (source.recording) {
    // A recording ignores travel and volts, and the build and model play no part.
    return RecordedFollower(source.recording);
  }
  if (source.model == nullptr) {
    return EnvelopeFollower(source.build, stage_paths(source.build, travel), volts);
  }
  return CircuitFollower(source.build, knob_travel(source.build, travel), *source.model, volts);
}

} // namespace

VoiceEnvelope::VoiceEnvelope(const EnvelopeSource &source, double travel, double volts)
    : follower_(follower_of(source, travel, volts)) {}

void VoiceEnvelope::press() {
  std::visit([](auto &follower) { follower.press(); }, follower_);
}

void VoiceEnvelope::release() {
  std::visit([](auto &follower) { follower.release(); }, follower_);
}

void VoiceEnvelope::advance(double seconds) {
  std::visit([seconds](auto &follower) { follower.advance(seconds); }, follower_);
}

double VoiceEnvelope::volts() const {
  return std::visit([](const auto &follower) { return follower.volts(); }, follower_);
}

double VoiceEnvelope::threshold() const {
  return std::visit([](const auto &follower) { return follower.threshold(); }, follower_);
}

bool VoiceEnvelope::gate() const {
  return std::visit([](const auto &follower) { return follower.gate(); }, follower_);
}

bool VoiceEnvelope::release_over() const {
  // A formulas' follower matches neither check here, so it reports false.
  if (const auto *recorded = std::get_if<RecordedFollower>(&follower_)) {
    return recorded->release_over();
  }
  const auto *circuit = std::get_if<CircuitFollower>(&follower_);
  return circuit != nullptr && circuit->release_over();
}

bool VoiceEnvelope::at_rest() const {
  const auto *formulas = std::get_if<EnvelopeFollower>(&follower_);
  return formulas != nullptr && formulas->at_rest();
}

} // namespace synth
