#include "diagnosis/stage_cuts.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace diagnosis {
namespace {

using capture::Refusal;

// The first crossing of `level` after `from`, rising or falling, at the
// time interpolated between the two points either side.
struct Crossing {
  std::size_t index; // the first point past it
  double seconds;
};
std::optional<Crossing> crossing(const std::vector<double> &seconds,
                                 const std::vector<double> &values, double level, std::size_t from,
                                 bool rising) {
  for (std::size_t i = std::max<std::size_t>(from, 1); i < values.size(); ++i) {
    const double a = values[i - 1], b = values[i];
    if (rising ? (a < level && b >= level) : (a > level && b <= level)) {
      const double share = (level - a) / (b - a);
      return Crossing{i, seconds[i - 1] + share * (seconds[i] - seconds[i - 1])};
    }
  }
  return std::nullopt;
}

double median(std::vector<double> values) {
  if (values.empty()) {
    return 0;
  }
  const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
  std::nth_element(values.begin(), middle, values.end());
  return *middle;
}

// A moving average over `width` points either side, for finding the shape
// under a scope's noise and steps.
std::vector<double> smoothed(const std::vector<double> &v, std::size_t width) {
  std::vector<double> sums(v.size() + 1, 0.0), out(v.size());
  for (std::size_t i = 0; i < v.size(); ++i) {
    sums[i + 1] = sums[i] + v[i];
  }
  for (std::size_t i = 0; i < v.size(); ++i) {
    const std::size_t lo = i > width ? i - width : 0, hi = std::min(v.size(), i + width + 1);
    out[i] = (sums[hi] - sums[lo]) / static_cast<double>(hi - lo);
  }
  return out;
}

// The spread of the points about their smoothed curve, robustly (the
// median absolute deviation, as a standard deviation).
double noise_of(const std::vector<double> &v, const std::vector<double> &smooth) {
  std::vector<double> deviations(v.size());
  for (std::size_t i = 0; i < v.size(); ++i) {
    deviations[i] = std::abs(v[i] - smooth[i]);
  }
  return 1.4826 * median(std::move(deviations));
}

} // namespace

capture::Result<StageCuts> stage_cuts(const EnvelopeTrace &trace) {
  const std::vector<double> &t = trace.seconds, &v = trace.volts;
  const std::size_t n = v.size();
  const std::vector<double> smooth = smoothed(v, std::max<std::size_t>(2, n / 400));
  StageCuts cuts{};
  cuts.noise = std::max(noise_of(v, smooth), trace.step / std::sqrt(12.0));

  const auto top = std::max_element(smooth.begin(), smooth.end());
  const double swing = *top - *std::min_element(smooth.begin(), smooth.end());

  if (!trace.gate.empty()) {
    const auto [low, high] = std::minmax_element(trace.gate.begin(), trace.gate.end());
    const double middle = (*low + *high) / 2;
    if (!(*high - *low > 0.5)) {
      return Refusal{"La voie " + trace.gate_name + " de la gate ne change pas de niveau."};
    }
    if (trace.gate.front() >= middle) {
      return Refusal{"La gate (voie " + trace.gate_name +
                     ") est déjà haute au début de la capture : déclenche le scope sur son "
                     "front montant, avec un peu de pré-déclenchement."};
    }
    const std::optional<Crossing> on = crossing(t, trace.gate, middle, 1, true);
    const std::optional<Crossing> off =
        on ? crossing(t, trace.gate, middle, on->index, false) : std::nullopt;
    if (!off) {
      return Refusal{"La capture finit avant que la touche soit relâchée : allonge la base de "
                     "temps pour voir toute la note et la release."};
    }
    cuts.gate_on = on->seconds;
    cuts.gate_off = off->seconds;
    cuts.from_gate = true;
    cuts.first = on->index;
    cuts.release = off->index;
    const auto peak = std::max_element(smooth.begin() + static_cast<std::ptrdiff_t>(on->index),
                                       smooth.begin() + static_cast<std::ptrdiff_t>(off->index));
    cuts.peak = static_cast<std::size_t>(peak - smooth.begin());
  } else {
    cuts.peak = static_cast<std::size_t>(top - smooth.begin());
    // The attack began where C left its resting level, which a few points
    // before it must show.
    const double rest = smooth.front();
    const double margin = std::max(4 * cuts.noise, 0.02 * swing);
    std::size_t first = cuts.peak;
    while (first > 0 && smooth[first - 1] > rest + margin) {
      --first;
    }
    if (first < std::max<std::size_t>(3, n / 100)) {
      return Refusal{"La capture commence après le début de l'attack : déclenche plus tôt (un "
                     "peu de pré-déclenchement) ou capture aussi la gate."};
    }
    cuts.first = first;
    cuts.gate_on = t[first];
    // The sustain is the highest level where the curve stays flat on both
    // sides after the peak (the release's tail flattens too, lower down);
    // the release begins where the curve last stays flat near it.
    const std::size_t width = std::max<std::size_t>(2, n / 200);
    const double end = smooth.back();
    const auto flat = [&](std::size_t i) {
      return std::abs(smooth[i] - smooth[i - width]) < margin / 2 &&
             std::abs(smooth[i + width] - smooth[i]) < margin / 2;
    };
    double held = -INFINITY;
    for (std::size_t i = cuts.peak + width; i + width < n; ++i) {
      if (flat(i)) {
        held = std::max(held, smooth[i]);
      }
    }
    std::size_t fall = 0;
    for (std::size_t i = cuts.peak + width; i + width < n; ++i) {
      if (flat(i) && smooth[i] > held - 0.25 * (held - end) && held > end + 2 * margin) {
        fall = i + width;
      }
    }
    if (fall == 0 || fall + width >= n) {
      return Refusal{"Aucune release dans la capture : elle finit avant que la touche soit "
                     "relâchée, ou capture la gate sur une deuxième voie."};
    }
    cuts.release = fall;
    cuts.gate_off = t[fall];
  }
  if (cuts.release <= cuts.peak + 2) {
    return Refusal{"La touche est relâchée avant la fin de l'attack : tiens-la assez longtemps "
                   "pour voir le decay et le sustain."};
  }
  cuts.baseline = cuts.first > 0
                      ? median(std::vector<double>(
                            v.begin(), v.begin() + static_cast<std::ptrdiff_t>(cuts.first)))
                      : v.front();
  // The top as the points around it give it, less their noise.
  double sum = 0;
  int count = 0;
  const double step = std::max(trace.step, 2 * cuts.noise);
  for (std::size_t i = cuts.first; i < cuts.release; ++i) {
    if (smooth[cuts.peak] - smooth[i] <= step) {
      sum += smooth[i];
      ++count;
    }
  }
  cuts.peak_volts = count > 0 ? sum / count : v[cuts.peak];
  return cuts;
}

} // namespace diagnosis
