#include "envelope.h"

#include <algorithm>
#include <cmath>

#include "formulas.h"

namespace {

// One setting of the potentiometers: the resistances each stage charges or
// discharges C through, and the level the decay falls to.
struct Setting {
  double attack_ohms;
  double decay_ohms;
  double sustain_volts;
  double release_ohms;
};

// As the generation's formulas pair them: the shortest decay with the
// smaller divider resistance, the longest with the larger.
Setting setting(const BuildValues &b, bool at_max) {
  const double rth_min = static_cast<double>(divider_resistance(b, b.r4_min_position));
  const double rth_max = static_cast<double>(divider_resistance(b, b.r4_max_position));
  const Range sustain = build_ranges(b)[Stage::sustain]; // the levels at the R4 marks
  return {
      b.r7 + (at_max ? b.r6_effective : 0),
      b.r2 + (at_max ? b.r1_effective + std::max(rth_min, rth_max) : std::min(rth_min, rth_max)),
      at_max ? sustain.max : sustain.min,
      b.r9 + (at_max ? b.r8_effective : 0),
  };
}

double attack_time(const BuildValues &b, const Setting &s) {
  return kAttackTimeConstants * s.attack_ohms * b.c;
}

// The voltage at a time, with the key held for `gate` seconds.
class Curve {
public:
  Curve(const BuildValues &b, const Setting &s, double gate)
      : vcc_(b.vcc), threshold_(2 * b.vcc / 3), sustain_(s.sustain_volts),
        attack_tau_(s.attack_ohms * b.c), decay_tau_(s.decay_ohms * b.c),
        release_tau_(s.release_ohms * b.c), gate_(gate),
        attack_end_(std::min(attack_time(b, s), gate)), gate_volts_(held(gate)) {}

  double at(double t) const {
    if (t <= gate_) {
      return held(t);
    }
    return gate_volts_ * std::exp(-(t - gate_) / release_tau_);
  }
  double attack_end() const { return attack_end_; }

private:
  double held(double t) const {
    const double peak_time = kAttackTimeConstants * attack_tau_;
    if (t <= peak_time) {
      return std::min(vcc_ * (1 - std::exp(-t / attack_tau_)), threshold_);
    }
    return sustain_ + (threshold_ - sustain_) * std::exp(-(t - peak_time) / decay_tau_);
  }

  double vcc_, threshold_, sustain_;
  double attack_tau_, decay_tau_, release_tau_;
  double gate_;
  double attack_end_;
  double gate_volts_;
};

// The same instants for both curves, so that a table can put them side by
// side: evenly spaced, plus the corners of each curve.
std::vector<double> sample_times(const std::vector<double> &corners, double duration) {
  std::vector<double> times;
  for (int i = 0; i < kEnvelopeSamples; ++i) {
    times.push_back(duration * i / (kEnvelopeSamples - 1));
  }
  for (const double corner : corners) {
    if (corner > 0 && corner < duration) {
      times.push_back(corner);
    }
  }
  std::sort(times.begin(), times.end());
  times.erase(std::unique(times.begin(), times.end()), times.end());
  return times;
}

EnvelopeCurve sample(const Curve &curve, const std::vector<double> &times, double gate) {
  EnvelopeCurve result{{}, curve.attack_end(), gate};
  for (const double t : times) {
    result.points.push_back({t, curve.at(t)});
  }
  return result;
}

} // namespace

double default_gate(const BuildValues &b) {
  const Setting slow = setting(b, true);
  const double held = attack_time(b, slow) + kReleaseAndDecayTimeConstants * slow.decay_ohms * b.c;
  if (!std::isfinite(held) || held <= 0) {
    return 1;
  }
  return std::ceil(held * 1.25 * 10) / 10;
}

Envelope envelope(const BuildValues &b, double gate) {
  const Setting fast = setting(b, false);
  const Setting slow = setting(b, true);
  const double release =
      kReleaseAndDecayTimeConstants * std::max(fast.release_ohms, slow.release_ohms) * b.c;
  Envelope result{};
  result.gate = gate;
  result.duration = gate + 1.2 * release;
  result.vcc = b.vcc;
  result.threshold = 2 * b.vcc / 3;
  result.trigger = b.vcc / 3;
  const Curve at_min(b, fast, gate), at_max(b, slow, gate);
  const std::vector<double> times =
      sample_times({at_min.attack_end(), at_max.attack_end(), gate}, result.duration);
  result.at_min = sample(at_min, times, gate);
  result.at_max = sample(at_max, times, gate);
  return result;
}
