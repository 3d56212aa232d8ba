#include "engine/envelope.h"

#include <algorithm>
#include <cmath>

#include "engine/formulas.h"

namespace {

// One setting of the potentiometers: the resistances each stage charges or
// discharges C through, and the level the decay falls to.
struct Setting {
  double attack_ohms;
  double decay_ohms;
  double sustain_volts;
  double release_ohms;
};

// One position of the knobs, as a built circuit has it: the decay falls
// through the divider's resistance at the very R4 mark whose level it
// settles to (the achieved range pairs the ends differently, as the
// generation does: see divider_span).
Setting setting(const BuildValues &b, bool at_max) {
  const double position = at_max ? b.r4_max_position : b.r4_min_position;
  const Range sustain = build_ranges(b)[Stage::sustain]; // the levels at the R4 marks
  return {
      b.r7 + (at_max ? b.r6_effective : 0),
      static_cast<double>(b.r2 + (at_max ? b.r1_effective : 0) + divider_resistance(b, position)),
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
      : vcc_(b.vcc), threshold_(upper_threshold(b.vcc)), sustain_(s.sustain_volts),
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
    // A level at or above the threshold is out of the decay's reach: the
    // diode in its path blocks, and C holds the threshold.
    if (sustain_ >= threshold_) {
      return threshold_;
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
  result.threshold = upper_threshold(b.vcc);
  result.trigger = lower_threshold(b.vcc);
  const Curve at_min(b, fast, gate), at_max(b, slow, gate);
  const std::vector<double> times =
      sample_times({at_min.attack_end(), at_max.attack_end(), gate}, result.duration);
  result.at_min = sample(at_min, times, gate);
  result.at_max = sample(at_max, times, gate);
  return result;
}

std::vector<double> volts_at(const BuildValues &b, bool at_max, double gate,
                             const std::vector<double> &seconds) {
  const Curve curve(b, setting(b, at_max), gate);
  std::vector<double> volts;
  volts.reserve(seconds.size());
  for (const double t : seconds) {
    volts.push_back(curve.at(t));
  }
  return volts;
}
