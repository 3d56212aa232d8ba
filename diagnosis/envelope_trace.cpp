#include "diagnosis/envelope_trace.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace diagnosis {
namespace {

using capture::Channel;
using capture::Refusal;

// The channel a choice names, by its name or its number from 1.
std::optional<std::size_t> named_channel(const capture::Capture &capture, const std::string &name) {
  for (std::size_t i = 0; i < capture.channels.size(); ++i) {
    if (capture.channels[i].name == name) {
      return i;
    }
  }
  char *end = nullptr;
  const long number = std::strtol(name.c_str(), &end, 10);
  if (end != name.c_str() && *end == '\0' && number >= 1 &&
      static_cast<std::size_t>(number) <= capture.channels.size()) {
    return static_cast<std::size_t>(number - 1);
  }
  return std::nullopt;
}

struct Levels {
  double low, high;
};

Levels levels_of(const std::vector<float> &samples) {
  Levels levels{INFINITY, -INFINITY};
  for (const float s : samples) {
    if (std::isfinite(s)) {
      levels.low = std::min(levels.low, static_cast<double>(s));
      levels.high = std::max(levels.high, static_cast<double>(s));
    }
  }
  return levels;
}

// A gate is two levels: nearly every point within a tenth of the swing of
// one of its ends.
bool looks_like_gate(const Channel &channel) {
  const Levels levels = levels_of(channel.samples);
  const double swing = levels.high - levels.low;
  if (!(swing > 0.5)) {
    return false;
  }
  std::size_t at_ends = 0, counted = 0;
  for (const float s : channel.samples) {
    if (std::isfinite(s)) {
      ++counted;
      at_ends += (s - levels.low < 0.1 * swing || levels.high - s < 0.1 * swing) ? 1 : 0;
    }
  }
  return counted > 0 && at_ends >= 0.97 * static_cast<double>(counted);
}

// The smallest difference between two neighbouring distinct levels.
double resolution_of(const std::vector<double> &volts) {
  std::vector<double> levels(volts);
  std::sort(levels.begin(), levels.end());
  double step = INFINITY;
  for (std::size_t i = 1; i < levels.size(); ++i) {
    const double d = levels[i] - levels[i - 1];
    if (d > 1e-9 * std::max(1.0, std::abs(levels[i]))) {
      step = std::min(step, d);
    }
  }
  return std::isfinite(step) ? step : 0;
}

} // namespace

capture::Result<EnvelopeTrace> envelope_trace(const capture::Capture &capture,
                                              const ChannelChoice &choice) {
  if (capture.channels.empty() || capture.points() == 0) {
    return Refusal{"La capture ne contient aucun point."};
  }
  if (capture.time.kind == capture::TimeBase::Kind::unknown) {
    return Refusal{"La capture ne dit pas le temps entre ses points : enregistre-la avec sa "
                   "base de temps."};
  }
  std::optional<std::size_t> envelope, gate;
  if (!choice.envelope.empty()) {
    envelope = named_channel(capture, choice.envelope);
    if (!envelope) {
      return Refusal{"Aucune voie « " + choice.envelope + " » dans la capture."};
    }
  }
  if (!choice.gate.empty()) {
    gate = named_channel(capture, choice.gate);
    if (!gate) {
      return Refusal{"Aucune voie « " + choice.gate + " » dans la capture."};
    }
  }
  if (!gate && !choice.no_gate) {
    for (std::size_t i = 0; i < capture.channels.size(); ++i) {
      if (i != envelope && looks_like_gate(capture.channels[i])) {
        gate = i;
        break;
      }
    }
  }
  if (!envelope) {
    for (std::size_t i = 0; i < capture.channels.size(); ++i) {
      if (i != gate) {
        envelope = i;
        break;
      }
    }
  }
  if (!envelope) {
    return Refusal{"La capture n'a qu'une voie, et c'est un créneau : il faut aussi la tension "
                   "de C1 (broche 6)."};
  }
  if (gate == envelope) {
    return Refusal{"La même voie ne peut pas être l'enveloppe et la gate."};
  }

  const Channel &env = capture.channels[*envelope];
  if (env.clipped > 0) {
    return Refusal{"La voie " + env.name + " sort de l'écran du scope (" +
                   std::to_string(env.clipped) +
                   " points écrêtés) : augmente les volts par division."};
  }
  EnvelopeTrace trace;
  trace.envelope_name = env.name;
  if (gate) {
    trace.gate_name = capture.channels[*gate].name;
  }
  const std::size_t n = capture.points();
  trace.seconds.reserve(n);
  trace.volts.reserve(n);
  for (std::size_t i = 0; i < n; ++i) {
    const float v = env.samples[i];
    const float g = gate ? capture.channels[*gate].samples[i] : 0.0f;
    if (!std::isfinite(v) || !std::isfinite(g)) {
      continue; // a missing sample
    }
    trace.seconds.push_back(capture.time_of(i));
    trace.volts.push_back(v);
    if (gate) {
      trace.gate.push_back(g);
    }
  }
  if (trace.volts.size() < 50) {
    return Refusal{"La capture n'a que " + std::to_string(trace.volts.size()) +
                   " points lisibles : il en faut au moins 50 pour suivre l'enveloppe."};
  }
  trace.step = resolution_of(trace.volts);

  const auto [low, high] = std::minmax_element(trace.volts.begin(), trace.volts.end());
  const double swing = *high - *low;
  if (!(swing > 0.1)) {
    return Refusal{"La voie " + env.name +
                   " ne bouge presque pas (moins de 0,1 V) : est-ce bien la broche 6 ?"};
  }
  if (*low < -0.15 * swing) {
    return Refusal{"La voie " + env.name +
                   " descend bien sous 0 V : la capture est en couplage AC (ou vient d'une carte "
                   "son), qui efface le niveau du sustain. Passe la voie en couplage DC."};
  }
  // Clipped by the screen: the top held flat over many points, where a
  // real envelope only turns round.
  std::size_t at_top = 0;
  for (const double v : trace.volts) {
    at_top += (*high - v <= 0.5 * trace.step) ? 1 : 0;
  }
  if (trace.step > 0 && at_top > std::max<std::size_t>(8, trace.volts.size() / 50)) {
    return Refusal{"Le haut de l'enveloppe est plat sur " + std::to_string(at_top) +
                   " points : la voie " + env.name +
                   " est écrêtée par l'écran du scope. Augmente les volts par division."};
  }
  return trace;
}

} // namespace diagnosis
